// The emulated client's own screens: drawn over the game from its cloud and its seed, shown only
// to a signed-in player, closed by their button.

#include <fstream>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "platform/emulated/console_titles.h"
#include "platform/emulated/emulated_game_services.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "tests/support/test_world.h"

namespace deflect {
namespace {

// Only the platform differs from a default Config, which is why the tests can look up service ids
// in a fresh Config{}.
Config Android() {
    Config config;
    config.platform = "android";
    return config;
}

class ServiceScreensTest : public ::testing::Test {
protected:
    // The world must be declared before the client, since members are initialized in that order
    // and the client is a reference into the world's services. The empty scene gives the engine
    // something to run; the screens add their own objects on top.
    ServiceScreensTest() : world(Android()), client(world.services().emulatedGameServices()) {
        world.WriteScene("Screen", {{"objects", nlohmann::json::array()}});
        world.Start("Screen");
    }
    // Keeps the order the client is driven in: initialize, activate, then sign in. No callback is
    // passed, so the tests judge the outcome by what the screens show.
    void SignIn() {
        client.Initialize({true, true});
        client.Activate();
        client.SignIn(true, {});
        world.services().DeliverAnswers();
    }
    std::string Label(const std::string& name) { return world.Get<Text>(name).text; }
    bool Shown(const std::string& name) { return world.engine().Find(name) != nullptr; }

    testing::TestWorld world;
    EmulatedGameServices& client;
};

TEST_F(ServiceScreensTest, TheAchievementsScreenShowsEveryAchievementLockedOrUnlocked) {
    SignIn();
    // The client takes the service's id, not the readable key, hence the lookup.
    client.UnlockAchievement(Config{}.services.ids.at("achievement_niche"), {});
    world.services().DeliverAnswers();
    client.ShowAchievements();
    ASSERT_TRUE(Shown("AchievementsScreen"));
    EXPECT_EQ(Label("AchievementsTitle"), "Achievements: 1 of 16");
    // The unlocked achievement keeps its place at row 12, behind locked ones such as row 1.
    EXPECT_EQ(Label("Achievement12Title"), "Niche");
    EXPECT_EQ(Label("Achievement12State"), "Unlocked");
    EXPECT_EQ(Label("Achievement1Title"), "Breakthrough");
    EXPECT_EQ(Label("Achievement1State"), "Locked");
    world.Get<Button>("BtCloseServiceScreen").Click();
    // The screen is looked for only after a frame has run, so its removal may wait until then.
    world.RunFrames(1);
    EXPECT_FALSE(Shown("AchievementsScreen"));
    EXPECT_FALSE(client.CloseScreen()) << "nothing left open";
}

TEST_F(ServiceScreensTest, NothingIsShownToAPlayerWhoIsNotSignedIn) {
    // Neither Initialize nor SignIn has been called, so both requests must be ignored without an
    // error.
    client.ShowAchievements();
    client.ShowLeaderboards(Config{}.services.ids.at("leaderboard_global_ranking"));
    world.RunFrames(1);
    EXPECT_FALSE(Shown("AchievementsScreen"));
    EXPECT_FALSE(Shown("LeaderboardScreen"));
}

TEST_F(ServiceScreensTest, TheLeaderboardShowsThePlayersScoreTodayAndOfAllTime) {
    SignIn();
    const std::string id = Config{}.services.ids.at("leaderboard_global_ranking");
    client.SubmitScore(id, 5, {});
    client.ShowLeaderboards(id);
    EXPECT_EQ(Label("LeaderboardTitle"), "Global Ranking");
    EXPECT_EQ(Label("TodayRow1Name"), "Player (you)");
    EXPECT_EQ(Label("TodayRow1Score"), "5");
    // Asked for while the first leaderboard screen is still open.
    client.ShowLeaderboards("");  // every leaderboard: the game has one
    EXPECT_EQ(Label("AllTimeRow1Name"), "Player (you)");
}

// Builds its own world instead of using the fixture, because the seed path has to be in the Config
// before the world is made.
TEST(ServiceScreens, APlayerBelowTheTopTenGetsARowOfTheirOwn) {
    const auto seed = std::filesystem::temp_directory_path() / "deflect-screen-seed.json";
    std::string scores;
    // Twelve rivals score 100 to 1200, so the player's 5 ranks 13th. The top ten run from P12 down
    // to P3 with 300, which is why row 10 is P3, row 11 does not exist and the player's row is
    // named after rank 13.
    for (int i = 1; i <= 12; ++i)
        scores +=
            (i > 1 ? ", " : "") + fmt::format(R"({{"name": "P{}", "score": {}}})", i, 100 * i);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the world can read it.
    std::ofstream(seed) << R"({"leaderboard_global_ranking": [)" << scores << "]}";
    Config config = Android();
    config.services.leaderboardSeed = seed.string();
    testing::TestWorld world(config);
    world.WriteScene("Screen", {{"objects", nlohmann::json::array()}});
    world.Start("Screen");
    EmulatedGameServices& client = world.services().emulatedGameServices();
    client.Initialize({true, true});
    client.Activate();
    client.SignIn(true, {});
    client.SubmitScore(config.services.ids.at("leaderboard_global_ranking"), 5, {});
    client.ShowLeaderboards("");
    EXPECT_EQ(world.Get<Text>("TodayRow10Name").text, "P3");
    EXPECT_EQ(world.engine().Find("TodayRow11Name"), nullptr);
    EXPECT_EQ(world.Get<Text>("TodayRow13Name").text, "Player (you)");
    std::filesystem::remove(seed);
}

// The leading kind is dropped, underscores become spaces and every word gets a capital, even "Of".
// A name without such a prefix comes back unchanged.
TEST(ConsoleTitles, AreTheNamesInWordsWithoutTheirKind) {
    EXPECT_EQ(ConsoleTitle("achievement_first_rebound"), "First Rebound");
    EXPECT_EQ(ConsoleTitle("achievement_conqueror_of_the_first_part"),
              "Conqueror Of The First Part");
    EXPECT_EQ(ConsoleTitle("leaderboard_global_ranking"), "Global Ranking");
    EXPECT_EQ(ConsoleTitle("CgkIkP3v4dQLEAIQAQ"), "CgkIkP3v4dQLEAIQAQ");
}

}  // namespace
}  // namespace deflect
