/*
 * Runs the emulated game services against a temporary cloud directory and checks sign-in,
 * achievements, scores, saved games and the record of calls. Requests put their answers in a frame
 * queue, and a callback runs when the test calls Deliver, which stands in for a frame. The
 * directory, queue and call list belong to the fixture and outlast each client, so a second client
 * can be built over the data of the first. A client has to be initialised and then signed in
 * before its requests succeed.
 */
#include "platform/emulated/emulated_game_services.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "platform/emulated/cloud_store.h"
#include "platform/services/frame_queue.h"

namespace deflect {
namespace {

using nlohmann::json;

class EmulatedGameServicesTest : public ::testing::Test {
protected:
    // Two random numbers in the name keep test processes running at the same time out of each
    // other's directory.
    EmulatedGameServicesTest() {
        std::random_device device;
        dir_ = std::filesystem::temp_directory_path() /
               ("deflect-cloud-" + std::to_string(device()) + std::to_string(device()));
    }
    ~EmulatedGameServicesTest() override {
        // The client goes before its directory, so it cannot use files that are being deleted. The
        // error code keeps remove_all from throwing in a destructor.
        client_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    static Config Android(std::string signin = "success") {
        Config config;
        config.platform = "android";
        config.services.signin = std::move(signin);
        return config;
    }

    EmulatedGameServices& Make(const Config& config) {
        // The old client is destroyed before the new one is built, so two never share the
        // directory at once. References returned by earlier calls are invalid from here on.
        client_.reset();
        client_ =
            std::make_unique<EmulatedGameServices>(config, dir_, queue_, calls_,
                                                   [this] { return now_; });
        return *client_;
    }

    // Initialised and signed in, with the sign-in answer already delivered.
    EmulatedGameServices& SignedIn(Config config = Android()) {
        EmulatedGameServices& client = Make(config);
        client.Initialize({true, true});
        client.SignIn(true, {});
        return client;
    }

    // Makes a request, delivers the queue once and returns the status. The answer must come in
    // that one delivery, as the callback writes to a local variable. Without an answer the test
    // fails, and InternalError is merely the value returned then.
    ServiceStatus Await(const std::function<void(GameServices::Done)>& call) {
        std::optional<ServiceStatus> answer;
        call([&](ServiceStatus status) { answer = status; });
        queue_.Deliver();
        EXPECT_TRUE(answer) << "no answer";
        return answer.value_or(ServiceStatus::InternalError);
    }

    // Looks up the id that the default config holds for a console name; at() throws on a misspelt
    // name instead of passing an empty id on.
    std::string Id(const std::string& name) const { return Config{}.services.ids.at(name); }

    std::filesystem::path dir_;
    FrameQueue queue_;
    ServiceCalls calls_;
    LocalClock::LocalTime now_ = *LocalClock::ParseIso("2026-03-04T12:00:00");
    std::unique_ptr<EmulatedGameServices> client_;
};

// Pairs a sign-in setting in the config with the status it must lead to.
struct SignInCase {
    std::string signin;
    ServiceStatus status;
};

class SignInTest : public EmulatedGameServicesTest,
                   public ::testing::WithParamInterface<SignInCase> {};

TEST_P(SignInTest, AnswersAsConfiguredOnceAndOnlyAtDelivery) {
    EmulatedGameServices& client = Make(Android(GetParam().signin));
    client.Initialize({true, true});
    int answers = 0;
    ServiceStatus status = ServiceStatus::InternalError;
    client.SignIn(true, [&](ServiceStatus given) {
        ++answers;
        status = given;
    });
    // Nothing may be answered inside the call itself. Of the two deliveries that follow, the
    // second shows that the answer is not repeated.
    EXPECT_EQ(answers, 0);
    queue_.Deliver();
    queue_.Deliver();
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(status, GetParam().status);
    EXPECT_EQ(client.CurrentUser().authenticated, GetParam().status == ServiceStatus::Success);
    // Holds for the canceled and failed cases too: the user has an id even when not authenticated.
    EXPECT_FALSE(client.CurrentUser().id.empty());
}

INSTANTIATE_TEST_SUITE_P(Answers, SignInTest,
                         ::testing::Values(SignInCase{"success", ServiceStatus::Success},
                                           SignInCase{"cancel", ServiceStatus::Canceled},
                                           SignInCase{"failure", ServiceStatus::NetworkError}));

TEST_F(EmulatedGameServicesTest, SignInBeforeInitialisingFails) {
    EmulatedGameServices& client = Make(Android());
    EXPECT_NE(Await([&](auto done) { client.SignIn(true, done); }), ServiceStatus::Success);
    EXPECT_FALSE(client.SignedIn());
}

TEST_F(EmulatedGameServicesTest, WithoutSignInRequestsAskForIt) {
    EmulatedGameServices& client = Make(Android("cancel"));
    client.Initialize({true, true});
    // This answer is still queued when the first request below is made and has been delivered by
    // the second; both must ask for sign-in.
    client.SignIn(true, {});
    EXPECT_EQ(Await([&](auto done) { client.UnlockAchievement(Id("achievement_niche"), done); }),
              ServiceStatus::SignInRequired);
    EXPECT_EQ(
        Await([&](auto done) { client.SubmitScore(Id("leaderboard_global_ranking"), 5, done); }),
        ServiceStatus::SignInRequired);
}

TEST_F(EmulatedGameServicesTest, OffAndroidEveryRequestFailsAndNothingIsStored) {
    Config desktop = Android();
    desktop.platform = "desktop";
    EmulatedGameServices& client = SignedIn(desktop);
    queue_.Deliver();
    EXPECT_FALSE(client.SignedIn());
    EXPECT_EQ(Await([&](auto done) { client.UnlockAchievement(Id("achievement_niche"), done); }),
              ServiceStatus::InternalError);
    // The refused unlock must not even create the store's file.
    EXPECT_FALSE(std::filesystem::exists(dir_ / CloudStore::kFileName));
    // The calls are still what the game asked for.
    EXPECT_EQ(client.Calls().back(),
              json({{"op", "UnlockAchievement"}, {"id", "achievement_niche"}}));
}

TEST_F(EmulatedGameServicesTest, RecordsEachCallByTheConsoleName) {
    EmulatedGameServices& client = SignedIn();
    client.UnlockAchievement(Id("achievement_first_rebound"), {});
    // No console name belongs to this id, so it is recorded as it was given.
    client.UnlockAchievement("not-an-id", {});
    client.SubmitScore(Id("leaderboard_global_ranking"), 42, {});
    const std::vector<json>& calls = client.Calls();
    // Two calls come from SignedIn, Initialize and SignIn, and three from this test.
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0], json({{"op", "Initialize"}, {"savedGames", true}, {"debugLog", true}}));
    EXPECT_EQ(calls[1], json({{"op", "SignIn"}, {"allowSignInScreens", true}}));
    EXPECT_EQ(calls[2], json({{"op", "UnlockAchievement"}, {"id", "achievement_first_rebound"}}));
    EXPECT_EQ(calls[3], json({{"op", "UnlockAchievement"}, {"id", "not-an-id"}}));
    EXPECT_EQ(calls[4],
              json({{"op", "SubmitScore"}, {"id", "leaderboard_global_ranking"}, {"score", 42}}));
}

TEST_F(EmulatedGameServicesTest, UnknownOrWrongKindIdsAreNotFound) {
    EmulatedGameServices& client = SignedIn();
    EXPECT_EQ(Await([&](auto done) { client.UnlockAchievement("CgkIkP3v4dQLEAIQzz", done); }),
              ServiceStatus::NotFound);
    // These ids exist but are of the other kind: a leaderboard cannot be unlocked, nor an
    // achievement take a score.
    EXPECT_EQ(
        Await([&](auto done) { client.UnlockAchievement(Id("leaderboard_global_ranking"), done); }),
        ServiceStatus::NotFound);
    EXPECT_EQ(Await([&](auto done) { client.SubmitScore(Id("achievement_niche"), 1, done); }),
              ServiceStatus::NotFound);
}

TEST_F(EmulatedGameServicesTest, TheCloudOutlivesTheClient) {
    {
        EmulatedGameServices& client = SignedIn();
        client.savedGames().Open("PlayLogs", DataSource::CacheOrNetwork,
                                 ConflictPolicy::LastKnownGood, [&](ServiceStatus, SavedGame game) {
                                     // The write is asked for inside Open's answer, since the game
                                     // handle exists only there. Its own answer is not needed, so
                                     // one delivery is enough.
                                     client.savedGames().Write(game, "줄 하나\n", {});
                                 });
        queue_.Deliver();
        client.UnlockAchievement(Id("achievement_niche"), {});
    }
    // Building this client destroys the first one; what it reads below can only have come through
    // the shared directory.
    EmulatedGameServices& again = SignedIn();
    std::optional<std::string> read;
    again.savedGames().Open("PlayLogs", DataSource::CacheOrNetwork, ConflictPolicy::LastKnownGood,
                            [&](ServiceStatus, SavedGame game) {
                                again.savedGames().ReadData(
                                    game, [&](ServiceStatus status, std::string bytes) {
                                        if (status == ServiceStatus::Success) read = bytes;
                                    });
                            });
    // The first delivery answers Open, whose callback asks for the data; the second is for the
    // answer to that read.
    queue_.Deliver();
    queue_.Deliver();
    EXPECT_EQ(read, "줄 하나\n");

    std::vector<AchievementState> states;
    again.ListAchievements(
        [&](ServiceStatus, std::vector<AchievementState> given) { states = std::move(given); });
    queue_.Deliver();
    // The whole list is returned, not just what was unlocked, and exactly one entry may be
    // unlocked.
    EXPECT_EQ(states.size(), 16u);
    for (const AchievementState& state : states)
        EXPECT_EQ(state.unlocked, state.id == Id("achievement_niche")) << state.id;
}

TEST_F(EmulatedGameServicesTest, ANewSavedGameOpensEmptyAndIsListed) {
    EmulatedGameServices& client = SignedIn();
    std::optional<std::string> read;
    client.savedGames().Open("BestSurvivalModeScore", DataSource::CacheOrNetwork,
                             ConflictPolicy::LastKnownGood, [&](ServiceStatus, SavedGame game) {
                                 client.savedGames().ReadData(
                                     game, [&](ServiceStatus, std::string bytes) { read = bytes; });
                             });
    queue_.Deliver();
    queue_.Deliver();
    // An optional tells an empty game from a read that was never answered, which would leave it
    // without a value.
    EXPECT_EQ(read, "");
    std::vector<std::string> names;
    client.savedGames().List(DataSource::CacheOrNetwork,
                             [&](ServiceStatus, std::vector<std::string> given) { names = given; });
    queue_.Deliver();
    EXPECT_EQ(names, std::vector<std::string>{"BestSurvivalModeScore"});
}

TEST_F(EmulatedGameServicesTest, LeaderboardsMixThePlayerWithTheSeed) {
    // The seed lies beside the cloud directory, not in it, and borrows its random name. The
    // destructor does not remove it, so the test does.
    const std::filesystem::path seedFile =
        dir_.parent_path() / (dir_.filename().string() + ".json");
    // The stream is a temporary and closes at the end of this statement, so the text is on disk
    // before a client is made.
    std::ofstream(seedFile) << R"({"leaderboard_global_ranking": [
        {"name": "Mina", "score": 4200}, {"name": "Joon", "score": 900},
        {"name": "Old", "score": 99999, "daysAgo": 2}]})";
    Config config = Android();
    config.services.leaderboardSeed = seedFile.string();
    EmulatedGameServices& client = SignedIn(config);
    client.SubmitScore(Id("leaderboard_global_ranking"), 1000, {});

    std::optional<LeaderboardPage> daily;
    // The entry from two days ago drops out of the daily span, leaving 4200, the player's 1000 and
    // 900. The player is second, and a page of one centred on the player holds just that row.
    client.LoadScores(Id("leaderboard_global_ranking"),
                      {LeaderboardStart::PlayerCentered, 1, LeaderboardSpan::Daily},
                      [&](LeaderboardPage page) { daily = std::move(page); });
    std::optional<LeaderboardPage> allTime;
    // All time brings the old 99999 back: 99999, 4200, 1000, 900 make four rows with the player
    // third.
    client.LoadScores(Id("leaderboard_global_ranking"),
                      {LeaderboardStart::TopScores, 25, LeaderboardSpan::AllTime},
                      [&](LeaderboardPage page) { allTime = std::move(page); });
    queue_.Deliver();
    // Removed ahead of the assertions, because a failing ASSERT returns from the test and would
    // leave the file behind.
    std::filesystem::remove(seedFile);

    ASSERT_TRUE(daily && daily->scores);
    EXPECT_EQ(daily->status, ServiceStatus::Success);
    ASSERT_EQ(daily->scores->size(), 1u);
    EXPECT_EQ(daily->scores->at(0).playerId, client.CurrentUser().id);
    EXPECT_EQ(daily->scores->at(0).rank, 2);
    ASSERT_TRUE(allTime && allTime->scores);
    ASSERT_EQ(allTime->scores->size(), 4u);
    EXPECT_EQ(allTime->scores->at(0).playerName, "Old");
    EXPECT_EQ(allTime->playerScore->rank, 3);
}

TEST_F(EmulatedGameServicesTest, AFailedScoreRequestBringsNoScoreData) {
    // Neither initialised nor signed in, yet the request is still answered through the queue: the
    // page carries a status and no scores.
    EmulatedGameServices& client = Make(Android());
    std::optional<LeaderboardPage> page;
    client.LoadScores(Id("leaderboard_global_ranking"), {},
                      [&](LeaderboardPage given) { page = std::move(given); });
    queue_.Deliver();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, ServiceStatus::SignInRequired);
    EXPECT_FALSE(page->scores);
}

}  // namespace
}  // namespace deflect
