// Writes answered are kept: through a stop under load, and through the documented failover (the
// primary dies while its replica is behind, the replica is promoted and the server pointed at it
// with a reload). With synchronous_replication every write the server answered is on the new
// primary; without it, the writes the replica had not received are gone, which is what the
// option is for.

#include <atomic>
#include <map>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "tests/server/server_fixture.h"

namespace deflect::testing {
namespace {

using namespace std::chrono_literals;

constexpr const char* kBusyPlayers = "[limits]\nscores_per_minute = 100000\n";

// Players each writing, back to back, scores and saved-game versions higher than their last,
// and what the server answered of it.
class Writers {
public:
    Writers(const ServerProcess& server, const PostgresCluster& database) {
        ApiClient client(server.Port());
        for (int i = 0; i < 6; ++i) players_.push_back(client.Register());
        database.Execute("postgres",
                         "UPDATE players SET created_at = now() - interval '100 years'");
        for (const Account& player : players_)
            threads_.emplace_back([this, &player, port = server.Port()] { Write(port, player); });
    }
    ~Writers() { Stop(); }

    void WaitForAnswers(int count) {
        while ([this] {
            const std::lock_guard lock(mutex_);
            return answered_;
        }() < count)
            std::this_thread::sleep_for(5ms);
    }
    void Stop() {
        stop_ = true;
        for (std::thread& thread : threads_)
            if (thread.joinable()) thread.join();
    }
    // How many answered writes the database lacks.
    int Lost(const std::string& database) {
        pqxx::connection connection(database);
        pqxx::read_transaction read(connection);
        int lost = 0;
        for (const Account& player : players_) {
            const pqxx::row kept = read.exec_params1(
                "SELECT coalesce((SELECT score FROM best_scores WHERE span = 2 AND player_id = $1),"
                " 0), coalesce((SELECT convert_from(data, 'UTF8')::int FROM saved_games"
                " WHERE name = 'save' AND player_id = $1), 0)",
                player.id);
            lost += kept[0].as<int64_t>() < bestScore_[player.id];
            lost += kept[1].as<int>() < savedVersion_[player.id];
        }
        return lost;
    }
    const std::vector<Account>& Players() const { return players_; }

private:
    void Write(int port, const Account& player) {
        ApiClient client(port);
        for (int version = 1; !stop_; ++version) {
            const bool scored = client.Submit(player, version).status == 200;
            const bool saved = client
                                   .Send("PUT", "/v1/saved-games/save", player.token,
                                         std::to_string(version), "application/octet-stream")
                                   .status == 200;
            const std::lock_guard lock(mutex_);
            if (scored) bestScore_[player.id] = version;
            if (saved) savedVersion_[player.id] = version;
            answered_ += scored + saved;
        }
    }

    std::vector<Account> players_;
    std::vector<std::thread> threads_;
    std::atomic<bool> stop_ = false;
    std::mutex mutex_;
    std::map<std::string, int64_t> bestScore_;  // by player id
    std::map<std::string, int> savedVersion_;   // by player id
    int answered_ = 0;
};

// SIGTERM lets the requests begun finish: every write answered is kept.
TEST(ServerStop, UnderLoadLosesNoAnsweredWrite) {
    PostgresCluster cluster;
    ServerProcess::Options options;
    options.database = cluster.Connection();
    options.extraConfig = kBusyPlayers;
    ServerProcess server(options);
    Writers writers(server, cluster);
    writers.WaitForAnswers(120);
    server.Stop();
    writers.Stop();
    EXPECT_EQ(writers.Lost(cluster.Connection()), 0);
}

// A write waits at its commit while the synchronous standby has not taken it; reads wait apart,
// so they are answered meanwhile.
TEST(SynchronousReplication, WritesHeldAtTheirCommitKeepNoReadWaiting) {
    PostgresCluster primary(std::string(PostgresCluster::kTestSettings) +
                            " -c synchronous_standby_names=*");
    std::unique_ptr<PostgresCluster> replica = primary.StartReplica();
    ServerProcess::Options options;
    options.database = primary.Connection();
    options.threads = 2;
    options.extraConfig =
        std::string("synchronous_replication = true\n") + kBusyPlayers + "database_seconds = 300\n";
    ServerProcess server(options);
    Writers writers(server, primary);
    writers.WaitForAnswers(12);
    replica->PauseReplication();
    ApiClient reader(server.Port());
    const Account& player = writers.Players().front();
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(reader.Get("/v1/health", "").status, 200);
        EXPECT_EQ(reader.Page(player, "daily", "top", 25)["rows"].size(), 6u);
    }
    replica->ResumeReplication();
    writers.Stop();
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
                          (GetParam().synchronous ? "true\n" : "false\n") + kBusyPlayers;
    ServerProcess server(options);
    Writers writers(server, primary);
    writers.WaitForAnswers(24);
    // The replica falls 2 s behind, and then the primary dies.
    replica->PauseReplication();
    std::this_thread::sleep_for(2s);
    primary.Kill();
    writers.Stop();
    replica->ResumeReplication();
    replica->Promote();

    // The servers are pointed at the new primary; it has no standby yet.
    options = server.Settings();
    options.database = replica->Connection();
    options.extraConfig = kBusyPlayers;
    ASSERT_TRUE(server.Reload(options)) << server.Log();
    const int lost = writers.Lost(replica->Connection());
    EXPECT_EQ(lost > 0, GetParam().losesWrites) << lost << " answered writes lost";
    // The server serves on, from the new primary.
    ApiClient client(server.Port());
    const Account& player = writers.Players().front();
    EXPECT_EQ(client.Submit(player, 1'000'000).status, 200);
    EXPECT_EQ(client.Page(player, "all-time", "player", 1)["player"]["score"], 1'000'000);
}

INSTANTIATE_TEST_SUITE_P(Replication, FailoverTest,
                         ::testing::Values(Failover{true, false}, Failover{false, true}),
                         [](const ::testing::TestParamInfo<Failover>& info) {
                             return info.param.synchronous ? "Synchronous" : "Asynchronous";
                         });

}  // namespace
}  // namespace deflect::testing
