// The game's server client against the real server, through the game's own adapter.

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "game/services/gpgs_binder.h"
#include "platform/http/curl_http_client.h"
#include "platform/server_services/server_game_services.h"
#include "platform/services/frame_queue.h"
#include "platform/sqlite_settings/sqlite_settings_store.h"
#include "tests/server/server_fixture.h"

namespace deflect::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Short, so an unreachable server is seen soon; far more than a loopback request needs.
constexpr auto kTimeout = 1500ms;
// A bound on one request's answer: the time-out and some.
constexpr auto kBound = kTimeout + 3s;

// One player's game: its own account folder, HTTP client and services client.
class Game {
public:
    // The initialisers hand references to members on to one another, so they count on the
    // declaration order at the end of the class. The platform stays "android" unless a test asks
    // for another.
    Game(const std::string& server, const std::filesystem::path& folder,
         const std::string& platform = "android")
        : account_(folder),
          http_(answers_, kTimeout),
          client_(ConfigFor(server, platform), http_, account_, answers_, calls_) {}

    // Delivers answers as frames would until `done` holds; false when the bound passes first.
    template <class Done>
    bool Await(Done done) {
        const auto end = Clock::now() + kBound;
        // The condition is tried before the first delivery, so an answer already there costs no
        // wait. With the values above the loop gives up after 4.5 seconds.
        while (!done() && Clock::now() < end) {
            answers_.Deliver();
            std::this_thread::sleep_for(1ms);
        }
        // Asked once more, so that an answer brought by the last delivery still counts when the
        // time has run out.
        return done();
    }

    // Each operation of the adapter, run to its answer.
    bool Login() {
        // Empty means no answer yet. A refusal and a missing answer both come out as false, here
        // and in the other operations that return bool.
        std::optional<bool> result;
        Binder().Login([&](bool success, LocalUser) { result = success; });
        return Await([&] { return result.has_value(); }) && *result;
    }
    bool Report(int64_t score) {
        std::optional<bool> result;
        Binder().ReportLeaderboard(kLeaderboard, score, [&](bool success) { result = success; });
        return Await([&] { return result.has_value(); }) && *result;
    }
    std::pair<bool, LeaderboardPage> Page(int rows, LeaderboardStart start) {
        std::optional<std::pair<bool, LeaderboardPage>> result;
        Binder().LoadCustomLeaderboardArray(
            kLeaderboard, rows, start, LeaderboardSpan::Daily,
            [&](bool success, LeaderboardPage page) { result.emplace(success, std::move(page)); });
        // A missing answer fails the test here, unlike in the bool operations. The caller then
        // gets false with an empty page and can go on.
        EXPECT_TRUE(Await([&] { return result.has_value(); }));
        return result.value_or(std::pair<bool, LeaderboardPage>{});
    }
    bool Save(const std::string& name, const std::string& text) {
        std::optional<bool> result;
        Binder().SaveCloud(name, text, [&](bool success) { result = success; });
        return Await([&] { return result.has_value(); }) && *result;
    }
    std::optional<std::string> Load(const std::string& name) {
        std::optional<std::pair<bool, std::string>> result;
        Binder().LoadCloud(name, [&](bool success, std::string text) {
            result.emplace(success, std::move(text));
        });
        // No value means the load failed or went unanswered. A saved game that was never written
        // is a success with empty text, and tests rely on the difference.
        if (!Await([&] { return result.has_value(); }) || !result->first) return std::nullopt;
        return result->second;
    }
    bool Unlock(const std::string& id) {
        std::optional<bool> result;
        Binder().UnlockAchievement(id, [&](bool success) { result = success; });
        return Await([&] { return result.has_value(); }) && *result;
    }

    LocalUser User() const { return client_.CurrentUser(); }
    CurlHttpClient& http() { return http_; }
    const ServiceCalls& calls() const { return calls_; }

private:
    static Config ConfigFor(const std::string& server, const std::string& platform) {
        Config config;
        config.platform = platform;
        config.services.backend = "server";
        config.services.server = server;
        return config;
    }
    // Each call makes a binder that is gone at the end of its statement, before Await starts.
    // Whatever must outlast the call has to live in client_ or the queue.
    GPGSBinder Binder() { return GPGSBinder(&client_); }

    // Order matters: http_ is built on answers_, and client_ on all four members above it.
    // Destruction runs in reverse, so client_ goes while everything it was given still exists.
    FrameQueue answers_;
    ServiceCalls calls_;
    SqliteSettingsStore account_;
    CurlHttpClient http_;
    ServerGameServices client_;
};

class GameClientTest : public ServerTest {
protected:
    std::filesystem::path Folder(const std::string& name) const { return scratch_ / name; }
    // Games are locals of the test body, so they are destroyed before this removes their folders.
    ~GameClientTest() override { std::filesystem::remove_all(scratch_); }

    std::filesystem::path scratch_ = [] {
        // mkdtemp writes the unique name over the X's in place, which is why the pattern is a
        // mutable string.
        std::string pattern = std::filesystem::temp_directory_path() / "deflect-client-XXXXXX";
        return std::filesystem::path(::mkdtemp(pattern.data()));
    }();
};

TEST_F(GameClientTest, TwoPlayersSubmitAndEachSeesTheOtherInThePageOfTheDay) {
    std::string minaId, joonId;
    {
        // The inner scope ends this game, so the later one for the same folder starts anew and can
        // only know the account from what was stored there.
        Game mina(server_->Url(), Folder("mina"));
        ASSERT_TRUE(mina.Login());
        minaId = mina.User().id;
    }
    Game joon(server_->Url(), Folder("joon"));
    ASSERT_TRUE(joon.Login());
    joonId = joon.User().id;
    EXPECT_NE(minaId, joonId);
    // The server refuses scores above ten points for each second of an account's age: 1200 needs
    // two minutes and 3400 nearly six, so this must come before the reports.
    AgeAccounts();
    ASSERT_TRUE(joon.Report(1200));
    {
        Game mina(server_->Url(), Folder("mina"));
        ASSERT_TRUE(mina.Login());
        EXPECT_EQ(mina.User().id, minaId);  // the same account, from its folder
        ASSERT_TRUE(mina.Report(3400));
        const auto [found, page] = mina.Page(25, LeaderboardStart::TopScores);
        ASSERT_TRUE(found);
        ASSERT_TRUE(page.scores);
        ASSERT_EQ(page.scores->size(), 2u);
        EXPECT_EQ((*page.scores)[0].playerId, minaId);
        EXPECT_EQ((*page.scores)[1].playerId, joonId);
        EXPECT_EQ((*page.scores)[1].rank, 2);
    }
    // A page of one row centred on joon must hold his own row at rank 2; a page from the top would
    // show mina's.
    const auto [found, own] = joon.Page(1, LeaderboardStart::PlayerCentered);
    ASSERT_TRUE(found);
    ASSERT_EQ(own.scores->size(), 1u);
    EXPECT_EQ((*own.scores)[0].playerId, joonId);
    EXPECT_EQ((*own.scores)[0].rank, 2);
}

TEST_F(GameClientTest, TheAccountTokenIsKeptSealedInItsOwnStore) {
    Game mina(server_->Url(), Folder("mina"));
    ASSERT_TRUE(mina.Login());
    // A second store on the same folder reads the token back in plain form, giving the exact text
    // to look for in the raw file.
    SqliteSettingsStore store(Folder("mina"));
    const std::string token = store.GetString(ServerGameServices::kTokenKey);
    ASSERT_EQ(token.size(), 43u);
    std::stringstream bytes;
    bytes << std::ifstream(Folder("mina") / SqliteSettingsStore::kDatabaseFileName).rdbuf();
    EXPECT_EQ(bytes.str().find(token), std::string::npos);
}

TEST_F(GameClientTest, SavedGamesComeBackByteForByteAndOnlyToTheirOwnPlayer) {
    Game mina(server_->Url(), Folder("mina"));
    ASSERT_TRUE(mina.Login());
    // Commas, a line break and multi-byte characters would show any splitting, trimming or
    // re-encoding on the way.
    const std::string record = "A,B,C,F,F\n2024-05-01 12:00 Level_3 B\n민아";
    ASSERT_TRUE(mina.Save("BasicLevelSaveData", record));
    EXPECT_EQ(mina.Load("BasicLevelSaveData"), record);
    EXPECT_EQ(mina.Load("PlayLogs"), "");  // never written: empty, as a new saved game opens
    ASSERT_TRUE(mina.Unlock(kAchievement));

    Game joon(server_->Url(), Folder("joon"));
    ASSERT_TRUE(joon.Login());
    // Empty text, not a missing value: joon's load succeeds under the same name but finds nothing
    // of mina's.
    EXPECT_EQ(joon.Load("BasicLevelSaveData"), "");
}

TEST_F(GameClientTest, AStoppedServerFailsEveryRequestInBoundedTimeAndARestartedOneServesAgain) {
    Game mina(server_->Url(), Folder("mina"));
    ASSERT_TRUE(mina.Login());
    // Done while the server still runs, so that the score of 10 after the restart is not refused
    // for the account's age.
    AgeAccounts();
    server_->Stop();
    EXPECT_FALSE(mina.Report(10));
    EXPECT_FALSE(mina.Save("PlayLogs", "x"));
    // This tests that there is no value at all; an empty saved game would count as true here and
    // fail.
    EXPECT_FALSE(mina.Load("PlayLogs"));
    EXPECT_FALSE(mina.Unlock(kAchievement));
    const auto [found, page] = mina.Page(25, LeaderboardStart::TopScores);
    EXPECT_FALSE(found);
    EXPECT_FALSE(page.scores);
    // False alone could also mean that the wait ran out. Nothing left in flight shows that the
    // requests really ended.
    EXPECT_EQ(mina.http().InFlight(), 0);

    // The same game goes on without a new login, using the address it was built with, so the
    // restarted server has to come back there and still know the account.
    server_->Start();
    EXPECT_TRUE(mina.Report(10));
    EXPECT_TRUE(mina.Save("PlayLogs", "x"));
    EXPECT_EQ(mina.Load("PlayLogs"), "x");
}

TEST_F(GameClientTest, OffAndroidNothingIsSentAndEveryRequestFails) {
    Game desktop(server_->Url(), Folder("desktop"), "desktop");
    EXPECT_FALSE(desktop.Login());
    EXPECT_FALSE(desktop.Report(10));
    EXPECT_FALSE(desktop.Load("PlayLogs"));
    // No row in players shows that the failed login never made an account on the server.
    EXPECT_EQ(Query<int>("SELECT count(*) FROM players"), 0);
    // The calls are still recorded although nothing is sent.
    EXPECT_EQ(desktop.calls().List().front()["op"], "Initialize");
}

}  // namespace
}  // namespace deflect::testing
