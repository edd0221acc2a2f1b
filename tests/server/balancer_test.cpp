// Two servers over one database behind one nginx: players are served by either, see each other's
// scores, and lose nothing when one of the servers stops.

#include <chrono>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/server/nginx_proxy.h"
#include "tests/server/server_fixture.h"

namespace deflect::testing {
namespace {

using namespace std::chrono_literals;

TEST(Balancer, TwoServersOnOneDatabaseServeTheSamePlayersAndStandInForEachOther) {
    PostgresCluster cluster;
    ServerProcess::Options options;
    options.database = cluster.Connection();
    options.extraConfig = "client_address_header = \"X-Real-IP\"\n";
    ServerProcess first(options);
    options.keyFile = first.KeyFile();
    options.migrate = false;
    ServerProcess second(options);
    NginxProxy proxy({first.Port(), second.Port()});
    ApiClient client(proxy.Port());

    std::vector<Account> players;
    for (int i = 0; i < 6; ++i) players.push_back(client.Register("p" + std::to_string(i)));
    cluster.Execute("postgres", "UPDATE players SET created_at = now() - interval '100 years'");
    for (size_t i = 0; i < players.size(); ++i)
        ASSERT_EQ(client.Submit(players[i], 100 * static_cast<int64_t>(i + 1)).status, 200);
    const nlohmann::json top = client.Page(players[0], "daily", "top", 25);
    ASSERT_EQ(top["rows"].size(), players.size());
    EXPECT_EQ(top["rows"][0]["name"], "p5");
    // Both servers answered: each wrote access-log lines (once its answers were sent).
    for (const ServerProcess* server : {&first, &second}) {
        std::string lines = server->Output();
        for (const auto end = std::chrono::steady_clock::now() + 20s;
             lines.find("route=/v1/leaderboards/{id}/scores") == std::string::npos &&
             std::chrono::steady_clock::now() < end;
             lines = server->Output())
            std::this_thread::sleep_for(5ms);
        EXPECT_THAT(lines, ::testing::HasSubstr("route=/v1/leaderboards/{id}/scores"));
    }

    // One stops; the other answers everything, writes included.
    first.Stop();
    for (const Account& player : players) {
        EXPECT_EQ(client.Post("/v1/sign-in", player.token, {}).status, 200);
        EXPECT_EQ(client.Send("PUT", "/v1/saved-games/save", player.token, "kept").status, 200);
    }
    pqxx::connection connection(cluster.Connection());
    pqxx::read_transaction read(connection);
    EXPECT_EQ(read.exec1("SELECT count(*) FROM saved_games")[0].as<int>(), 6);
}

}  // namespace
}  // namespace deflect::testing
