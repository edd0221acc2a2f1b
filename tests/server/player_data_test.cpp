/*
 * Drives the achievement and saved-game routes over HTTP against a real server and database, and
 * checks what was stored by reading it back through the same routes. Accounts are registered anew
 * in each test, often two of them to show that one player's data stays apart from the other's. The
 * derived fixtures lower the limits through ExtraConfig, which SetUp reads before it starts the
 * server. The last test also reaches into the database directly, to slow its writes down while
 * threads race.
 */
#include <algorithm>
#include <latch>
#include <thread>

#include <gtest/gtest.h>

#include "tests/server/server_fixture.h"

namespace deflect::testing {
namespace {

using nlohmann::json;
using namespace std::string_literals;

const std::string kAchievements = "/v1/achievements";
const std::string kUnlock = std::string("/v1/achievements/") + kAchievement + "/unlock";
const std::string kIncrement = std::string("/v1/achievements/") + kAchievement + "/increment";

// Unlocking twice answers 200 both times, and increments add up: 3 and then 4 steps give 7. An
// achievement id the server does not know is answered 404.
TEST_F(ServerTest, AchievementsUnlockIncrementAndListForTheirPlayerOnly) {
    const Account mina = client().Register("Mina"), joon = client().Register("Joon");
    EXPECT_EQ(client().Post(kUnlock, mina.token, json::object()).status, 200);
    EXPECT_EQ(client().Post(kUnlock, mina.token, json::object()).status, 200);
    EXPECT_EQ(client().Post(kIncrement, mina.token, {{"steps", 3}}).Json()["steps"], 3);
    EXPECT_EQ(client().Post(kIncrement, mina.token, {{"steps", 4}}).Json()["steps"], 7);
    // The whole array is compared, so this also shows that two unlocks and two increments left a
    // single entry, still unlocked.
    EXPECT_EQ(client().Get(kAchievements, mina.token).Json()["achievements"],
              json::parse(R"([{"id": ")" + std::string(kAchievement) +
                          R"(", "unlocked": true, "steps": 7}])"));
    EXPECT_EQ(client().Get(kAchievements, joon.token).Json()["achievements"], json::array());
    EXPECT_EQ(client().Post("/v1/achievements/CgkIkP3v4dQLEAIQZZ/unlock", mina.token, {}).status,
              404);
}

TEST_F(ServerTest, ASavedGameIsWrittenWholeWithItsTimeAndReadBackByteForByte) {
    const Account mina = client().Register();
    // The text holds a zero byte, bytes that are not valid UTF-8 and a newline, to catch handling
    // as text on the way. The `s` suffix keeps what follows the zero byte; a plain literal would
    // end there. The length is 15, the number expected in the list below.
    const std::string bytes = "A\0\xff\xc3\xa9 line\nnext"s;
    const ApiAnswer written = client().Send("PUT", "/v1/saved-games/PlayLogs", mina.token, bytes,
                                            "application/octet-stream");
    ASSERT_EQ(written.status, 200) << written.body;
    EXPECT_EQ(written.Json()["bytes"], bytes.size());
    const std::string writtenAt = written.Json()["writtenAt"];
    // Only the length is checked, 27 characters with six decimals of a second, since the time
    // itself cannot be foreseen. The list below must then repeat the same time exactly.
    EXPECT_EQ(writtenAt.size(), std::string("2024-05-01T12:00:00.123456Z").size());

    const ApiAnswer read = client().Get("/v1/saved-games/PlayLogs", mina.token);
    EXPECT_EQ(read.status, 200);
    EXPECT_EQ(read.body, bytes);
    EXPECT_EQ(
        client().Get("/v1/saved-games", mina.token).Json()["savedGames"],
        json::parse(R"([{"name": "PlayLogs", "bytes": 15, "writtenAt": ")" + writtenAt + "\"}]"));

    // An empty body replaces the 15 bytes and leaves a saved game of no length. It does not delete
    // it: the DELETE below still finds it and answers 204, and after that a read gives 404.
    ASSERT_EQ(client().Send("PUT", "/v1/saved-games/PlayLogs", mina.token, "").status, 200);
    EXPECT_EQ(client().Get("/v1/saved-games/PlayLogs", mina.token).body, "");
    EXPECT_EQ(client().Send("DELETE", "/v1/saved-games/PlayLogs", mina.token).status, 204);
    EXPECT_EQ(client().Get("/v1/saved-games/PlayLogs", mina.token).status, 404);
}

// Names are separate for each player, so both can hold a SaveData. Another player's game is
// answered 404, just like one that does not exist, so the answer does not tell that it is there.
// The last two reads show that neither the refused DELETE nor joon's own write touched mina's
// bytes.
TEST_F(ServerTest, APlayersTokenReachesOnlyTheirOwnSavedGames) {
    const Account mina = client().Register(), joon = client().Register();
    ASSERT_EQ(client().Send("PUT", "/v1/saved-games/SaveData", mina.token, "mina's").status, 200);
    EXPECT_EQ(client().Get("/v1/saved-games/SaveData", joon.token).status, 404);
    EXPECT_EQ(client().Get("/v1/saved-games", joon.token).Json()["savedGames"], json::array());
    EXPECT_EQ(client().Send("DELETE", "/v1/saved-games/SaveData", joon.token).status, 404);
    ASSERT_EQ(client().Send("PUT", "/v1/saved-games/SaveData", joon.token, "joon's").status, 200);
    EXPECT_EQ(client().Get("/v1/saved-games/SaveData", mina.token).body, "mina's");
    EXPECT_EQ(client().Get("/v1/saved-games/SaveData", joon.token).body, "joon's");
}

// SetUp calls ExtraConfig after the fixture is constructed, so this override is the one used and
// the server starts with the small limits.
class SavedGameLimitsTest : public ServerTest {
    std::string ExtraConfig() const override {
        return "[limits]\nsaved_game_bytes = 100\nsaved_games_per_player = 2\n";
    }
};

// Both limits are inclusive: 100 bytes are stored and 101 refused with 413, two games are stored
// and a third name refused with 409.
TEST_F(SavedGameLimitsTest, TooLargeOrTooManySavedGamesAreRefusedAndChangeNothing) {
    const Account mina = client().Register();
    ASSERT_EQ(client().Send("PUT", "/v1/saved-games/a", mina.token, std::string(100, 'x')).status,
              200);
    const ApiAnswer large =
        client().Send("PUT", "/v1/saved-games/a", mina.token, std::string(101, 'y'));
    EXPECT_EQ(large.status, 413);
    EXPECT_EQ(large.Json()["error"], "too-large");
    // The refused write went to an existing name, so the old content must still be there whole.
    EXPECT_EQ(client().Get("/v1/saved-games/a", mina.token).body, std::string(100, 'x'));

    ASSERT_EQ(client().Send("PUT", "/v1/saved-games/b", mina.token, "b").status, 200);
    EXPECT_EQ(client().Send("PUT", "/v1/saved-games/c", mina.token, "c").status, 409);
    // Writing to an existing name adds no game, so it is allowed even when the player is at the
    // limit.
    EXPECT_EQ(client().Send("PUT", "/v1/saved-games/b", mina.token, "b2").status, 200);
    EXPECT_EQ(client().Get("/v1/saved-games", mina.token).Json()["savedGames"].size(), 2u);
}

class SavedGameCountTest : public ServerTest {
    std::string ExtraConfig() const override { return "[limits]\nsaved_games_per_player = 8\n"; }
};

// The player's row is locked before the count is read, so saves of new names that race each
// other cannot all pass it.
TEST_F(SavedGameCountTest, ConcurrentNewSavesAtTheLimitLeaveExactlyTheLimit) {
    const Account mina = client().Register();
    // Seven games under a limit of 8 leave exactly one free place for the racers.
    for (int i = 0; i < 7; ++i)
        ASSERT_EQ(
            client().Send("PUT", "/v1/saved-games/old" + std::to_string(i), mina.token, "x").status,
            200);
    // Each write takes a while between counting and committing: the race is then sure to be
    // run.
    Execute(
        "CREATE FUNCTION slow_write() RETURNS trigger LANGUAGE plpgsql AS"
        " $$ BEGIN PERFORM pg_sleep(0.05); RETURN NEW; END $$;"
        "CREATE TRIGGER slow_write BEFORE INSERT ON saved_games"
        " FOR EACH ROW EXECUTE FUNCTION slow_write()");
    // Sixteen new names compete for one place, so one write must answer 200 and the other 15 must
    // answer 409.
    constexpr int kRacers = 16;
    // Sized before the threads start, and each thread writes its own element alone, so no lock is
    // needed.
    std::vector<int> statuses(kRacers);
    std::vector<std::thread> racers;
    // Opens when all 16 threads have arrived. The count must match the number of threads: with
    // fewer arrivals they would wait forever.
    std::latch ready(kRacers);
    for (int i = 0; i < kRacers; ++i)
        racers.emplace_back([&, i] {
            // Connected first, then all at once.
            ApiClient own(server_->Port());
            // This request opens the connection ahead of the latch, so the time to connect does
            // not spread the writes out.
            own.Get("/v1/health", "");
            ready.arrive_and_wait();
            statuses[i] =
                own.Send("PUT", "/v1/saved-games/new" + std::to_string(i), mina.token, "y").status;
        });
    // The threads use locals of this test by reference, and `statuses` is complete only once they
    // have all ended.
    for (std::thread& racer : racers) racer.join();
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 200), 1);
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 409), kRacers - 1);
    EXPECT_EQ(client().Get("/v1/saved-games", mina.token).Json()["savedGames"].size(), 8u);
}

}  // namespace
}  // namespace deflect::testing
