/*
 * Tests when the server refuses to start, and how a started one treats its port, its logs and a
 * lost database. ServerStartTest writes a configuration, runs the command until it exits and
 * checks status and output; faults in the configuration give status 2 there, an exposed key file
 * or an unmigrated database status 1. Other tests construct a ServerProcess, which throws when the
 * server does not come up, or use the one ServerTest has running.
 */
#include <sys/stat.h>

#include <fstream>

#include <fmt/format.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/server/server_fixture.h"

namespace deflect::testing {
namespace {

using ::testing::HasSubstr;

class ServerStartTest : public ::testing::Test {
protected:
    ServerStartTest() {
        // mkdtemp writes the folder's final name over the X's, so it needs a buffer it may change;
        // a string literal would not do.
        std::string pattern = (std::filesystem::temp_directory_path() / "deflect-start-XXXXXX");
        folder_ = ::mkdtemp(pattern.data());
    }
    ~ServerStartTest() override { std::filesystem::remove_all(folder_); }

    // The temporary stream is destroyed at the end of its statement, so the file is written out
    // and closed before the command reads it. The exit status is part of the result, so this suits
    // configurations that make the server stop by itself.
    std::pair<int, std::string> Serve(const std::string& config) {
        std::ofstream(folder_ / "server.toml") << config;
        return RunServerCommand({"serve", "--config", (folder_ / "server.toml").string()});
    }
    // Returns the path of the new key file, not the key, ready to go into token_key_file.
    std::string Key() {
        const std::string key = (folder_ / "token.key").string();
        RunServerCommand({"make-key", key});
        return key;
    }

    std::filesystem::path folder_;
};

TEST_F(ServerStartTest, PlainHttpIsServedOnLoopbackOnly) {
    const auto [status, output] =
        Serve("listen = \"0.0.0.0:8470\"\ndatabase = \"host=/none\"\ntoken_key_file = \"k\"\n");
    EXPECT_EQ(status, 2);
    EXPECT_THAT(output, HasSubstr("listen: '0.0.0.0' is not a loopback address"));
}

TEST_F(ServerStartTest, AKeyFileOthersCanReadIsRefused) {
    const std::string key = Key();
    // 0644 and 0604 let others read, 0640 and 0660 the group. 0610 gives the group no right to
    // read, yet it is refused too.
    for (const mode_t mode : {0644, 0640, 0604, 0660, 0610}) {
        ::chmod(key.c_str(), mode);
        const auto [status, output] =
            Serve("database = \"host=/none\"\ntoken_key_file = \"" + key + "\"\n");
        EXPECT_EQ(status, 1) << std::oct << mode;
        EXPECT_THAT(output, HasSubstr("readable by others than its owner"));
    }
}

TEST_F(ServerStartTest, AnUnmigratedDatabaseIsRefused) {
    // A fresh cluster has no schema, which the server reports as version 0. The expected text
    // stops before the version needed, so new migrations do not break the test.
    PostgresCluster cluster;
    const auto [status, output] =
        Serve("database = \"" + cluster.Connection() + "\"\ntoken_key_file = \"" + Key() + "\"\n");
    EXPECT_EQ(status, 1);
    EXPECT_THAT(output, HasSubstr("schema is at version 0, this server needs "));
}

TEST_F(ServerStartTest, SynchronousReplicationWithoutASynchronousStandbyIsRefused) {
    PostgresCluster cluster;
    ServerProcess::Options options;
    options.database = cluster.Connection();
    options.extraConfig = "synchronous_replication = true\n";
    // The constructor itself throws, with the server's own message in the exception, so it has to
    // run inside the lambda for the matcher to catch it.
    EXPECT_THAT([&] { ServerProcess server(options); },
                ::testing::ThrowsMessage<std::runtime_error>(
                    HasSubstr("the primary names no synchronous standby")));
}

TEST_F(ServerStartTest, UnknownKeysStopTheStart) {
    const auto [status, output] = Serve("database = \"x\"\ntoken_key_file = \"k\"\nport = 1\n");
    EXPECT_EQ(status, 2);
    EXPECT_THAT(output, HasSubstr("server.toml:3: unknown key 'port'"));
}

// A page origin is one origin, as a browser sends it; "*" would let every page call the server.
TEST_F(ServerStartTest, APageOriginIsOneOriginAsBrowsersSendIt) {
    // Besides "*" and "null" these are near misses: a slash at the end, a capital in the host, no
    // scheme, no host. The configuration is checked for each, and the message must quote the
    // value.
    for (const char* origin : {"*", "null", "https://play.example.org/", "https://Play.example.org",
                               "play.example.org", "https://"}) {
        const auto [status, output] = Serve(fmt::format(
            "database = \"x\"\ntoken_key_file = \"k\"\npage_origins = [\"{}\"]\n", origin));
        EXPECT_EQ(status, 2) << origin;
        EXPECT_THAT(output, HasSubstr(fmt::format(
                                "server.toml:3: page_origins: '{}' is not an origin", origin)));
    }
}

// The server runs as a role that may read and write the game's rows and nothing more.
TEST(LeastRights, TheServerRoleServesButCannotChangeTheSchemaOrDropPlayers) {
    PostgresCluster cluster;
    // The role must exist before the migration, which grants it its rights by name.
    cluster.Execute("postgres", "CREATE ROLE deflect_app LOGIN");
    {
        std::string pattern = std::filesystem::temp_directory_path() / "deflect-rights-XXXXXX";
        const std::filesystem::path folder = ::mkdtemp(pattern.data());
        std::ofstream(folder / "migrate.toml")
            << "database = \"" << cluster.Connection() << "\"\ntoken_key_file = \"k\"\n";
        const auto [status, output] =
            RunServerCommand({"migrate", "--config", (folder / "migrate.toml").string(),
                              "--grant-to", "deflect_app"});
        ASSERT_EQ(status, 0) << output;
        std::filesystem::remove_all(folder);
    }
    // The added user makes both the server and the direct connection below log in as the limited
    // role, not as the one that ran the migration.
    const std::string asApp = cluster.Connection() + " user=deflect_app";
    ServerProcess server({asApp, {}, {}, {}, 0, false});
    ApiClient client(server.Port());
    const Account account = client.Register();
    EXPECT_EQ(client.Submit(account, 0).status, 200);
    EXPECT_EQ(client.Send("PUT", "/v1/saved-games/a", account.token, "x").status, 200);
    EXPECT_EQ(client.Send("DELETE", "/v1/saved-games/a", account.token).status, 204);

    pqxx::connection connection(asApp);
    for (const char* refused :
         {"DROP TABLE players", "DELETE FROM players", "DELETE FROM best_scores",
          "CREATE TABLE spare (x int)", "ALTER TABLE players ADD COLUMN x int"}) {
        // Each statement gets a transaction of its own. After an error PostgreSQL refuses whatever
        // follows in the same transaction, so with a shared one the later statements would fail
        // for that reason and prove nothing about rights.
        pqxx::work work(connection);
        EXPECT_THROW(work.exec0(refused), pqxx::sql_error) << refused;
    }
}

// The second server gets the same database, key and port as the running one, so the port is what
// stands in its way. The health request at the end shows that the first server was not disturbed.
TEST_F(ServerTest, APortAnotherServerHoldsStopsTheStart) {
    try {
        ServerProcess second(
            {cluster_->Connection(), {}, server_->KeyFile(), {}, server_->Port(), false});
        ADD_FAILURE() << "a second server started on port " << server_->Port();
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(),
                    HasSubstr(fmt::format("cannot listen on 127.0.0.1:{}", server_->Port())));
    }
    EXPECT_EQ(client().Get("/v1/health", "").status, 200);
}

TEST_F(ServerTest, LogLinesGoToStandardErrorAndTheAccessLogToStandardOutput) {
    ASSERT_EQ(client().Get("/v1/health", "").status, 200);
    // Stopping first brings out the event=stopped line and lets the access line, which may be
    // written after its answer, reach the output before it is read.
    server_->Stop();
    EXPECT_THAT(server_->Log(), HasSubstr("event=listening"));
    EXPECT_THAT(server_->Log(), HasSubstr("event=stopped"));
    EXPECT_THAT(server_->Output(), HasSubstr("status=200 method=GET route=/v1/health ms="));
    EXPECT_THAT(server_->Output(), ::testing::Not(HasSubstr("listening")));
}

// At millions of scores the planner would compile the rank queries, at fifteen times their cost.
TEST_F(ServerTest, TheMigrationTurnsTheJitOffForTheDatabase) {
    // Query opens its own connection, so "off" is what a new session on this database gets, not a
    // setting the server made for its own sessions.
    EXPECT_EQ(Query<std::string>("SHOW jit"), "off");
}

// The same server process answers before, during and after the outage. The first request after
// Start must succeed with the old token, so the server has to replace its broken connections
// without a restart or a failed request in between.
TEST_F(ServerTest, ADatabaseAwayAnswersUnavailableAndServingResumesWhenItIsBack) {
    const Account account = client().Register();
    cluster_->Stop();
    const ApiAnswer away = client().Post("/v1/sign-in", account.token, {});
    EXPECT_EQ(away.status, 503);
    EXPECT_EQ(away.Json()["error"], "database-unavailable");
    cluster_->Start();
    EXPECT_EQ(client().Post("/v1/sign-in", account.token, {}).status, 200);
}

}  // namespace
}  // namespace deflect::testing
