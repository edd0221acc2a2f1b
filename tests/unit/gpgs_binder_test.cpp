/*
 * Tests GPGSBinder against a scripted client that answers each request inside the call itself,
 * with a status the test picks. The client logs most requests as short texts in ops, so a test can
 * check both what the binder asked for, in which order, and what it told its caller. Since the
 * answers are immediate, no frames or waiting are needed.
 */
#include "game/services/gpgs_binder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace deflect {
namespace {

// A client whose every request ends with the status the test sets, answered at once.
class ScriptedClient final : public GameServices, public SavedGames, public ServiceEvents {
public:
    // Kept apart from status, so a test can let the opening of a saved game fail while everything
    // else would succeed, or the other way round.
    ServiceStatus openStatus = ServiceStatus::Success;
    ServiceStatus status = ServiceStatus::Success;
    std::vector<std::string> ops;
    std::string written;

    void Initialize(ClientSettings settings) override {
        // Wrong settings are logged with a question mark, so a plain comparison of ops also checks
        // the arguments. SignIn does the same.
        ops.push_back(settings.savedGames && settings.debugLog ? "Initialize" : "Initialize?");
    }
    void Activate() override { ops.push_back("Activate"); }
    void SignIn(bool allow, GameServices::Done done) override {
        ops.push_back(allow ? "SignIn" : "SignIn?");
        done(status);
    }
    void SignOut() override { ops.push_back("SignOut"); }
    LocalUser CurrentUser() const override {
        // The id is filled in whatever the status; only authenticated follows it.
        return {"me", "Me", status == ServiceStatus::Success};
    }
    // The client plays the saved games and the events as well, so one ops list keeps the order
    // across all three interfaces.
    SavedGames& savedGames() override { return *this; }
    ServiceEvents& events() override { return *this; }
    void UnlockAchievement(std::string id, GameServices::Done done) override {
        ops.push_back("Unlock " + id);
        done(status);
    }
    void IncrementAchievement(std::string, int, GameServices::Done done) override { done(status); }
    void ListAchievements(AchievementsListed listed) override { listed(status, {}); }
    void ShowAchievements() override { ops.push_back("ShowAchievements"); }
    void SubmitScore(std::string, int64_t score, GameServices::Done done) override {
        ops.push_back("Submit " + std::to_string(score));
        done(status);
    }
    void LoadScores(std::string id, LeaderboardQuery query, ScoresLoaded loaded) override {
        ops.push_back("Load " + std::string(LeaderboardStartName(query.start)) + " " +
                      std::to_string(query.rowCount) + " " + LeaderboardSpanName(query.span));
        LeaderboardPage page;
        page.status = status;
        page.leaderboardId = id;
        // A page carries its entry even when the status is a failure, which lets a test see
        // whether the binder passes the page on.
        page.scores = std::vector<LeaderboardEntry>{{"me", "Me", 10, 1}};
        loaded(page);
    }
    void ShowLeaderboards(std::string id) override { ops.push_back("Show " + id); }

    void Open(std::string name, DataSource, ConflictPolicy policy, Opened opened) override {
        ops.push_back("Open " + name + " " + ConflictPolicyName(policy));
        opened(openStatus, {name, openStatus == ServiceStatus::Success});
    }
    // Hands over text even with a failing status, so it is up to the binder to withhold it.
    void ReadData(const SavedGame&, Read read) override { read(status, "data"); }
    void Write(const SavedGame&, std::string bytes, SavedGames::Done done) override {
        // Stored before the status is looked at, so written shows that a write was asked for, not
        // that it succeeded.
        written = bytes;
        done(status);
    }
    // Takes no callback, so the binder can only judge a deletion by whether the game opened.
    void Delete(const SavedGame& game) override { ops.push_back("Delete " + game.name); }
    void List(DataSource, Listed listed) override { listed(status, {}); }

    void Increment(std::string id, uint32_t steps) override {
        ops.push_back("Event " + id + " " + std::to_string(steps));
    }
    void Fetch(DataSource, std::string id, Fetched fetched) override { fetched(status, {id, 1}); }
    void FetchAll(DataSource, FetchedAll fetched) override { fetched(status, {}); }
};

class GPGSBinderTest : public ::testing::Test {
protected:
    // Declared before the binder, which is given a pointer to it.
    ScriptedClient client;
    GPGSBinder binder{&client};
};

class StatusTest : public GPGSBinderTest, public ::testing::WithParamInterface<ServiceStatus> {};

// openStatus stays Success here, so the saved-game calls get past opening and fail, if at all, at
// the read or write.
TEST_P(StatusTest, OnlyPlainSuccessReadsAsSuccess) {
    client.status = GetParam();
    const bool expected = GetParam() == ServiceStatus::Success;
    std::vector<bool> flags;
    const auto keep = [&](bool success) { flags.push_back(success); };
    binder.UnlockAchievement("a", keep);
    binder.IncrementAchievement("a", 2, keep);
    binder.ReportLeaderboard("l", 5, keep);
    binder.SaveCloud("f", "text", keep);
    binder.LoadCloud("f", [&](bool success, std::string) { flags.push_back(success); });
    binder.LoadCustomLeaderboardArray(
        "l", 1, LeaderboardStart::PlayerCentered, LeaderboardSpan::Daily,
        [&](bool success, LeaderboardPage) { flags.push_back(success); });
    binder.LoadEvent("e", [&](bool success, ServiceEvent) { flags.push_back(success); });
    binder.LoadAllEvent([&](bool success, std::vector<ServiceEvent>) { flags.push_back(success); });
    // Eight calls and eight flags: each callback ran exactly once. SuccessWithStaleData has to
    // give false as well.
    EXPECT_EQ(flags, std::vector<bool>(8, expected));
}

INSTANTIATE_TEST_SUITE_P(Statuses, StatusTest,
                         ::testing::Values(ServiceStatus::Success,
                                           ServiceStatus::SuccessWithStaleData,
                                           ServiceStatus::SignInRequired, ServiceStatus::Canceled,
                                           ServiceStatus::NetworkError, ServiceStatus::Timeout,
                                           ServiceStatus::AuthenticationError,
                                           ServiceStatus::InternalError));

TEST_F(GPGSBinderTest, LoginInitialisesThenSignsInWithScreensAllowed) {
    client.status = ServiceStatus::Canceled;
    std::optional<std::pair<bool, LocalUser>> answer;
    binder.Login([&](bool success, LocalUser user) { answer.emplace(success, user); });
    // "Initialize" and "SignIn" without a question mark mean that saved games and the debug log
    // were on and that screens were allowed.
    EXPECT_EQ(client.ops, (std::vector<std::string>{"Initialize", "Activate", "SignIn"}));
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->first);
    // A refused sign-in still hands the caller the client's user, next to the false.
    EXPECT_EQ(answer->second.id, "me");
}

TEST_F(GPGSBinderTest, ASaveWhoseGameCannotOpenReportsFalseOnceAndWritesNothing) {
    client.openStatus = ServiceStatus::NetworkError;
    std::vector<bool> flags;
    binder.SaveCloud("PlayLogs", "x", [&](bool success) { flags.push_back(success); });
    // Exactly one entry: the caller is neither left without an answer nor told twice.
    EXPECT_EQ(flags, std::vector<bool>{false});
    EXPECT_EQ(client.written, "");
}

TEST_F(GPGSBinderTest, ASaveWithoutCallbackStillCommits) {
    // The client answers the write all the same, so the binder must not call the empty callback it
    // was given.
    binder.SaveCloud("PlayLogs", "줄", {});
    EXPECT_EQ(client.ops, std::vector<std::string>{"Open PlayLogs last-known-good"});
    EXPECT_EQ(client.written, "줄");
}

TEST_F(GPGSBinderTest, AFailedLoadGivesNoText) {
    client.status = ServiceStatus::Timeout;
    // Optional, so that a callback that never ran is not mistaken for one that ran with no text.
    std::optional<std::string> text;
    binder.LoadCloud("f", [&](bool, std::string data) { text = data; });
    EXPECT_EQ(text, "");
}

TEST_F(GPGSBinderTest, AStalePageReportsFalseWithThePage) {
    client.status = ServiceStatus::SuccessWithStaleData;
    std::optional<LeaderboardPage> page;
    binder.LoadCustomLeaderboardArray("l", 25, LeaderboardStart::TopScores, LeaderboardSpan::Daily,
                                      [&](bool success, LeaderboardPage given) {
                                          EXPECT_FALSE(success);
                                          page = given;
                                      });
    // Also proves that the callback ran, without which the check inside it would have been skipped
    // unnoticed.
    ASSERT_TRUE(page && page->scores);
    EXPECT_EQ(page->scores->size(), 1u);
    EXPECT_EQ(client.ops.back(), "Load top-scores 25 daily");
}

TEST_F(GPGSBinderTest, DeleteOpensForTheLongestPlaytimeAndDeletesOnlyWhenOpened) {
    std::vector<bool> flags;
    binder.DeleteCloud("f", [&](bool success) { flags.push_back(success); });
    // Changed between the two calls: "f" opens and is deleted, while "g" logs only its opening and
    // reports false.
    client.openStatus = ServiceStatus::NetworkError;
    binder.DeleteCloud("g", [&](bool success) { flags.push_back(success); });
    EXPECT_EQ(client.ops, (std::vector<std::string>{"Open f longest-playtime", "Delete f",
                                                    "Open g longest-playtime"}));
    // The first true comes from the successful opening, as the deletion itself reports nothing.
    EXPECT_EQ(flags, (std::vector<bool>{true, false}));
}

TEST_F(GPGSBinderTest, OperationsWithoutResultPassStraightThrough) {
    binder.Logout();
    binder.ShowAchievementUI();
    binder.ShowAllLeaderboardUI();
    binder.ShowTargetLeaderboardUI("l");
    binder.IncrementEvent("e", 3);
    binder.UnlockAchievement("a");
    EXPECT_EQ(client.ops, (std::vector<std::string>{"SignOut", "ShowAchievements", "Show ",
                                                    "Show l", "Event e 3", "Unlock a"}));
}

// With a null client the callbacks are dropped, not called with false, so a caller that waits for
// an answer gets none. CurrentUser still returns a user, one who is not authenticated.
TEST(GPGSBinderWithoutClientTest, DoesNothing) {
    GPGSBinder binder(nullptr);
    bool called = false;
    binder.UnlockAchievement("a", [&](bool) { called = true; });
    binder.Login([&](bool, LocalUser) { called = true; });
    EXPECT_FALSE(called);
    EXPECT_FALSE(binder.CurrentUser().authenticated);
}

}  // namespace
}  // namespace deflect
