// The documented failover: the primary dies while its replica is behind, the replica is promoted
// and the server pointed at it with a reload. With synchronous_replication every write the
// server answered is on the new primary; without it, the writes the replica had not received
// are gone, which is what the option is for.

#include <atomic>
#include <map>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "tests/server/server_fixture.h"

namespace deflect::testing {
namespace {

using namespace std::chrono_literals;

constexpr int kWriters = 6;

struct Acknowledged {
    std::mutex mutex;
    std::map<std::string, int64_t> bestScore;  // by player id
    std::map<std::string, int> savedVersion;   // by player id
    int count = 0;
};

// One player's scores and saved-game versions, each higher than the last, until told to stop.
void Write(int port, const Account& player, const std::atomic<bool>& stop, Acknowledged& acked) {
    ApiClient client(port);
    for (int version = 1; !stop; ++version) {
        const bool scored = client.Submit(player, version).status == 200;
        const bool saved = client
                               .Send("PUT", "/v1/saved-games/save", player.token,
                                     std::to_string(version), "application/octet-stream")
                               .status == 200;
        const std::lock_guard lock(acked.mutex);
        if (scored) acked.bestScore[player.id] = version;
        if (saved) acked.savedVersion[player.id] = version;
        acked.count += scored + saved;
    }
}

struct Failover {
    bool synchronous;
    bool losesWrites;
};

class FailoverTest : public ::testing::TestWithParam<Failover> {};

TEST_P(FailoverTest, ThePromotedReplicaHasEveryAnsweredWriteWhenReplicationIsSynchronous) {
    // '*': the first standby to connect is the synchronous one.
    PostgresCluster primary(std::string(PostgresCluster::kTestSettings) +
                            " -c synchronous_standby_names=*");
    std::unique_ptr<PostgresCluster> replica = primary.StartReplica();
    ServerProcess::Options options;
    options.database = primary.Connection();
    options.extraConfig = std::string("synchronous_replication = ") +
                          (GetParam().synchronous ? "true" : "false") +
                          "\n[limits]\nscores_per_minute = 100000\nsign_ups_per_minute = 100\n";
    ServerProcess server(options);
    ApiClient client(server.Port());
    std::vector<Account> players;
    for (int i = 0; i < kWriters; ++i) players.push_back(client.Register());
    primary.Execute("postgres", "UPDATE players SET created_at = now() - interval '100 years'");

    std::atomic<bool> stop = false;
    Acknowledged acked;
    std::vector<std::thread> writers;
    for (const Account& player : players)
        writers.emplace_back(Write, server.Port(), std::cref(player), std::cref(stop),
                             std::ref(acked));
    const auto answered = [&acked] {
        const std::lock_guard lock(acked.mutex);
        return acked.count;
    };
    while (answered() < 4 * kWriters) std::this_thread::sleep_for(5ms);
    // The replica falls 2 s behind, and then the primary dies.
    replica->PauseReplication();
    std::this_thread::sleep_for(2s);
    primary.Kill();
    stop = true;
    for (std::thread& writer : writers) writer.join();
    replica->ResumeReplication();
    replica->Promote();

    // The servers are pointed at the new primary; it has no standby yet.
    options = server.Settings();
    options.database = replica->Connection();
    options.extraConfig = "[limits]\nscores_per_minute = 100000\n";
    ASSERT_TRUE(server.Reload(options)) << server.Log();
    pqxx::connection connection(replica->Connection());
    pqxx::read_transaction read(connection);
    int lost = 0;
    for (const Account& player : players) {
        const pqxx::row kept = read.exec_params1(
            "SELECT coalesce((SELECT score FROM best_scores WHERE span = 2 AND player_id = $1),"
            " 0), coalesce((SELECT convert_from(data, 'UTF8')::int FROM saved_games"
            " WHERE name = 'save' AND player_id = $1), 0)",
            player.id);
        lost += kept[0].as<int64_t>() < acked.bestScore[player.id];
        lost += kept[1].as<int>() < acked.savedVersion[player.id];
    }
    EXPECT_EQ(lost > 0, GetParam().losesWrites) << lost << " players lost answered writes";
    // The server serves on, from the new primary.
    EXPECT_EQ(client.Submit(players[0], 1'000'000).status, 200);
    EXPECT_EQ(client.Page(players[0], "all-time", "player", 1)["player"]["score"], 1'000'000);
}

// SIGTERM lets the requests begun finish: every write answered is kept.
TEST(ServerStop, UnderLoadLosesNoAnsweredWrite) {
    PostgresCluster cluster;
    ServerProcess::Options options;
    options.database = cluster.Connection();
    options.extraConfig = "[limits]\nscores_per_minute = 100000\n";
    ServerProcess server(options);
    ApiClient client(server.Port());
    std::vector<Account> players;
    for (int i = 0; i < kWriters; ++i) players.push_back(client.Register());
    cluster.Execute("postgres", "UPDATE players SET created_at = now() - interval '100 years'");
    std::atomic<bool> stop = false;
    Acknowledged acked;
    std::vector<std::thread> writers;
    for (const Account& player : players)
        writers.emplace_back(Write, server.Port(), std::cref(player), std::cref(stop),
                             std::ref(acked));
    while ([&acked] {
        const std::lock_guard lock(acked.mutex);
        return acked.count;
    }() < 20 * kWriters)
        std::this_thread::sleep_for(5ms);
    server.Stop();
    stop = true;
    for (std::thread& writer : writers) writer.join();

    pqxx::connection connection(cluster.Connection());
    pqxx::read_transaction read(connection);
    for (const Account& player : players) {
        EXPECT_GE(
            read.exec_params1("SELECT score FROM best_scores WHERE span = 2 AND player_id = $1",
                              player.id)[0]
                .as<int64_t>(),
            acked.bestScore[player.id]);
        EXPECT_GE(read.exec_params1("SELECT convert_from(data, 'UTF8')::int FROM saved_games"
                                    " WHERE player_id = $1",
                                    player.id)[0]
                      .as<int>(),
                  acked.savedVersion[player.id]);
    }
}

INSTANTIATE_TEST_SUITE_P(Replication, FailoverTest,
                         ::testing::Values(Failover{true, false}, Failover{false, true}),
                         [](const ::testing::TestParamInfo<Failover>& info) {
                             return info.param.synchronous ? "Synchronous" : "Asynchronous";
                         });

}  // namespace
}  // namespace deflect::testing
