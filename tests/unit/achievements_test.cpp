/*
 * Checks which achievements a cleared level, a survival time or a time-out earns, first as plain
 * mappings to ids and then as calls that reach the emulated game services. The mapping tests take
 * their expected ids from a default Config, the same source kIds is built from. The unlock tests
 * build a world for one platform, trigger an unlock and read the recorded calls back.
 */
#include "game/services/achievements.h"

#include <gtest/gtest.h>

#include "app/run_services.h"
#include "platform/config/config.h"
#include "platform/emulated/emulated_game_services.h"
#include "tests/support/test_world.h"

namespace deflect {
namespace {

using nlohmann::json;

const GPGSIds kIds = GPGSIds::FromConfig(Config{});

struct LevelCase {
    int level;
    std::string achievement;  // empty: none
};

class BasicLevelAchievementTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(BasicLevelAchievementTest, MapsTheLevelToItsAchievement) {
    const std::optional<std::string> id = BasicLevelAchievement(kIds, GetParam().level);
    if (GetParam().achievement.empty()) {
        EXPECT_FALSE(id) << GetParam().level;
    } else {
        // An empty optional never equals a string, so a missing mapping fails here too; at()
        // throws on a misspelt name instead of comparing with an empty id.
        EXPECT_EQ(id, Config{}.services.ids.at(GetParam().achievement)) << GetParam().level;
    }
}

// Levels 2, 7 and 29 lie between rewarded ones and must give nothing; 0 and 31 lie just outside
// the thirty levels.
INSTANTIATE_TEST_SUITE_P(
    Levels, BasicLevelAchievementTest,
    ::testing::Values(LevelCase{1, "achievement_first_rebound"},
                      LevelCase{4, "achievement_nice_timing"},
                      LevelCase{8, "achievement_elaboration"},
                      LevelCase{10, "achievement_physicist"}, LevelCase{14, "achievement_patience"},
                      LevelCase{18, "achievement_niche"}, LevelCase{20, "achievement_breakthrough"},
                      LevelCase{21, "achievement_decent"}, LevelCase{26, "achievement_astronaut"},
                      LevelCase{28, "achievement_calmness"},
                      LevelCase{30, "achievement_conqueror_of_the_first_part"}, LevelCase{2, ""},
                      LevelCase{7, ""}, LevelCase{29, ""}, LevelCase{0, ""}, LevelCase{31, ""}));

struct SurvivalCase {
    float timelimit;
    int score;
    std::vector<std::string> achievements;
};

class SurvivalModeAchievementTest : public ::testing::TestWithParam<SurvivalCase> {};

TEST_P(SurvivalModeAchievementTest, RoundsUpThenUnlocksEveryThresholdReachedInOrder) {
    // The rounded score, not the raw time, goes into the threshold lookup, so the two functions
    // are checked as a chain.
    const int score = SurvivalModeScore(GetParam().timelimit);
    EXPECT_EQ(score, GetParam().score);
    std::vector<std::string> expected;
    for (const std::string& name : GetParam().achievements)
        expected.push_back(Config{}.services.ids.at(name));
    EXPECT_EQ(SurvivalModeAchievements(kIds, score), expected) << GetParam().timelimit;
}

INSTANTIATE_TEST_SUITE_P(
    Scores, SurvivalModeAchievementTest,
    ::testing::Values(
        SurvivalCase{99.0f, 99, {}}, SurvivalCase{99.01f, 100, {"achievement_survival_apprentice"}},
        SurvivalCase{
            1999.5f, 2000, {"achievement_survival_apprentice", "achievement_survival_expert"}},
        SurvivalCase{2999.9f,
                     3000,
                     {"achievement_survival_apprentice", "achievement_survival_expert",
                      "achievement_survival_immortal"}},
        SurvivalCase{10000.0f,
                     10000,
                     {"achievement_survival_apprentice", "achievement_survival_expert",
                      "achievement_survival_immortal", "achievement_survival_eternal"}}));

// The unlocks as the game sends them: through the adapter to the run's emulated client.
class UnlockTest : public ::testing::Test {
protected:
    static Config WithPlatform(const std::string& platform) {
        Config config;
        config.platform = platform;
        return config;
    }

    // Keeps order and repeats, so a test can tell one unlock sent twice from one sent once.
    std::vector<json> Unlocks() const {
        std::vector<json> unlocks;
        for (const json& call : world->services().emulatedGameServices().Calls())
            if (call["op"] == "UnlockAchievement") unlocks.push_back(call["id"]);
        return unlocks;
    }

    // Call this once, before anything that reads the world. A second call would build the new
    // world before destroying the old one, whose destructor then clears the trace sink the new one
    // has just set.
    void Use(const std::string& platform) {
        world = std::make_unique<testing::TestWorld>(WithPlatform(platform));
    }

    std::unique_ptr<testing::TestWorld> world;
};

TEST_F(UnlockTest, OnAndroidALevelClearUnlocksEveryTimeAndOtherLevelsNothing) {
    Use("android");
    UnlockBasicLevelAchievement(world->engine(), 1);
    UnlockBasicLevelAchievement(world->engine(), 2);
    // Clearing level 1 again sends the call again: nothing here filters repeats.
    UnlockBasicLevelAchievement(world->engine(), 1);
    EXPECT_EQ(Unlocks(),
              (std::vector<json>{"achievement_first_rebound", "achievement_first_rebound"}));
}

TEST_F(UnlockTest, OnAndroidASurvivalRunJustBelow3000UnlocksThreeInOrder) {
    Use("android");
    // 2999.5 rounds up to 3000 and so reaches the third threshold.
    UnlockSurvivalModeAchievement(world->engine(), 2999.5f);
    EXPECT_EQ(Unlocks(),
              (std::vector<json>{"achievement_survival_apprentice", "achievement_survival_expert",
                                 "achievement_survival_immortal"}));
}

TEST_F(UnlockTest, OffAndroidOnlyTheTimeOutIsSentAndNothingIsStored) {
    Use("desktop");
    UnlockBasicLevelAchievement(world->engine(), 1);
    // On Android 20000 would pass all four survival thresholds, so the silence here comes from the
    // platform and not from the score.
    UnlockSurvivalModeAchievement(world->engine(), 20000);
    UnlockTimeOutAchievement(world->engine());
    EXPECT_EQ(Unlocks(), std::vector<json>{"achievement_time_out"});
    EXPECT_FALSE(std::filesystem::exists(world->engine().dataDir() / "cloud.sqlite3"));
}

TEST_F(UnlockTest, EachUnlockIsTracedAsAServiceCall) {
    Use("android");
    UnlockTimeOutAchievement(world->engine());
    // The event is compared as a whole, so an added or missing field fails the test, while the
    // order of the keys does not matter.
    const json expected = {
        {"event", "service"}, {"op", "UnlockAchievement"}, {"id", "achievement_time_out"}};
    EXPECT_NE(std::find(world->events.begin(), world->events.end(), expected), world->events.end());
}

}  // namespace
}  // namespace deflect
