#include <chrono>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/server/server_fixture.h"

namespace deflect::testing {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

// Two servers over one primary; the second reads pages from a streaming replica.
class ReplicaTest : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        replica_ = cluster_->StartReplica();
        reader_ = std::make_unique<ServerProcess>(ServerProcess::Options{
            cluster_->Connection(), replica_->Connection(), server_->KeyFile(), {}, 0});
        readerClient_ = std::make_unique<ApiClient>(reader_->Port());
    }

    void OnReplica(const std::string& sql) const {
        pqxx::connection connection(replica_->Connection());
        pqxx::nontransaction work(connection);
        work.exec(sql);
    }

    std::unique_ptr<PostgresCluster> replica_;
    std::unique_ptr<ServerProcess> reader_;
    std::unique_ptr<ApiClient> readerClient_;
};

TEST_F(ReplicaTest, PagesComeFromTheReplicaAndTheSubmitterSeesTheirOwnScoreAtOnce) {
    const Account mina = client().Register("Mina");
    const Account joon = client().Register("Joon");
    AgeAccounts();
    // The replica stops replaying: from here on it shows the past.
    OnReplica("SELECT pg_wal_replay_pause()");

    const ApiAnswer submitted = client().Submit(mina, 1200);
    ASSERT_EQ(submitted.status, 200);
    const std::string readAfter = submitted.Json()["readAfter"];

    // Another player, reading through the second server, sees the replica's past...
    EXPECT_EQ(readerClient_->Page(joon, "daily", "top", 25)["rows"], json::array());
    EXPECT_EQ(readerClient_->Page(mina, "daily", "top", 25, "0/0")["rows"], json::array());
    // ...while the submitter, naming their write, sees it through the same server at once.
    const json own = readerClient_->Page(mina, "daily", "player", 25, readAfter);
    ASSERT_EQ(own["rows"].size(), 1u);
    EXPECT_EQ(own["player"]["score"], 1200);

    OnReplica("SELECT pg_wal_replay_resume()");
    const auto end = std::chrono::steady_clock::now() + 20s;
    json caughtUp;
    while (std::chrono::steady_clock::now() < end) {
        caughtUp = readerClient_->Page(joon, "daily", "top", 25);
        if (!caughtUp["rows"].empty()) break;
        std::this_thread::sleep_for(20ms);
    }
    ASSERT_EQ(caughtUp["rows"].size(), 1u);
    EXPECT_EQ(caughtUp["rows"][0]["name"], "Mina");
}

TEST_F(ReplicaTest, AReplicaThatHangsSendsTheReadsToThePrimary) {
    const Account mina = client().Register("Mina");
    AgeAccounts();
    ASSERT_EQ(client().Submit(mina, 1200).status, 200);
    // The reader has its replica connections when the replica stops answering.
    readerClient_->Page(mina, "daily", "top", 25);
    replica_->Pause();
    // The reads come from the primary (it has Mina's score, whatever the replica shows).
    for (int i = 0; i < 3; ++i) {
        const json page = readerClient_->Page(mina, "daily", "top", 25, "0/0");
        ASSERT_EQ(page["rows"].size(), 1u);
        EXPECT_EQ(page["rows"][0]["score"], 1200);
    }
    EXPECT_EQ(readerClient_->Get("/v1/health", "").status, 200);
    EXPECT_THAT(reader_->Log(), ::testing::HasSubstr("event=replica-unavailable"));
    replica_->Resume();
}

TEST_F(ReplicaTest, MetricsShowTheReplicasLag) {
    const std::string metrics = readerClient_->Get("/metrics", "").body;
    EXPECT_THAT(metrics, ::testing::HasSubstr("deflect_replica_up 1\n"));
    EXPECT_THAT(metrics, ::testing::HasSubstr("deflect_replica_lag_bytes "));
    EXPECT_THAT(metrics, ::testing::HasSubstr("deflect_database_connections{pool=\"replica\","));
}

}  // namespace
}  // namespace deflect::testing
