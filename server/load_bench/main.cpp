// deflect-server-load: the server under load on loopback. It starts a private PostgreSQL cluster
// (durable settings) and the real server, seeds the crowd, signs its own players in, then
// measures a mix of score submissions and rank queries:
//
//   deflect-server-load [--scores 1000000] [--players 2000] [--connections 32] [--seconds 30]
//                       [--requests 2000000]
//
// Run it pinned to the cores it may use: taskset -c 0-3 deflect-server-load

#include <chrono>
#include <cstdio>

#include <fmt/format.h>
#include <httplib.h>
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>
#include <pqxx/pqxx>

#include "server/load_bench/load_mix.h"
#include "server/load_bench/load_seed.h"
#include "tests/support/postgres_cluster.h"
#include "tests/support/server_process.h"

namespace deflect::server {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kLeaderboard = "CgkIkP3v4dQLEAIQBw";
// PostgreSQL's own defaults but for the memory a million players want.
constexpr const char* kClusterSettings = "-c shared_buffers=1GB -c max_connections=200";

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::vector<std::string> SignInPlayers(int port, int count) {
    httplib::Client client("127.0.0.1", port);
    std::vector<std::string> tokens;
    for (int i = 0; i < count; ++i) {
        const httplib::Result made =
            client.Post("/v1/players", "{\"name\": \"Bench\"}", "application/json");
        if (!made || made->status != 201) throw std::runtime_error("cannot make a player");
        tokens.push_back(nlohmann::json::parse(made->body)["token"]);
    }
    return tokens;
}

void Print(const LoadResult& result) {
    std::printf("%-44s %9s %8s %7s %7s %7s %8s\n", "kind", "requests", "rate/s", "p50 ms", "p99 ms",
                "max ms", "failures");
    for (const LoadFigures& kind : result.kinds)
        std::printf("%-44s %9ld %8.0f %7.2f %7.2f %7.1f %8ld\n", kind.kind.c_str(), kind.requests,
                    kind.requests / result.seconds, kind.p50Ms, kind.p99Ms, kind.maxMs,
                    kind.failures);
}

int Main(int argc, char** argv) {
    CLI::App app{"deflect-server under load on loopback"};
    int scores = 1'000'000, players = 2000, connections = 32, seconds = 30;
    long requests = 2'000'000;
    app.add_option("--scores", scores, "seeded best scores (one player each)");
    app.add_option("--players", players, "players the load signs in and plays as");
    app.add_option("--connections", connections, "client connections, and server threads");
    app.add_option("--seconds", seconds, "the longest the load runs");
    app.add_option("--requests", requests, "the most requests the load sends");
    CLI11_PARSE(app, argc, argv);

    testing::PostgresCluster cluster(kClusterSettings);
    auto start = Clock::now();
    testing::ServerProcess::Options options;
    options.database = cluster.Connection();
    options.threads = connections;
    // The load's few players submit far more often than players do.
    options.extraConfig = "[limits]\nscores_per_minute = 100000000\n";
    testing::ServerProcess server(options);
    SeedScores(cluster.Connection(), kLeaderboard, scores);
    std::printf("seeded %d best scores in %.1f s\n", scores, SecondsSince(start));

    LoadOptions load{server.Port(), connections,  std::chrono::seconds(seconds),
                     requests,      kLeaderboard, SignInPlayers(server.Port(), players)};
    cluster.Execute("postgres",
                    "UPDATE players SET created_at = now() - interval '400 days' "
                    "WHERE name = 'Bench'");
    std::printf("%d players on %d connections, at most %d s or %ld requests\n", players,
                connections, seconds, requests);
    Print(RunLoad(load));
    return 0;
}

}  // namespace
}  // namespace deflect::server

int main(int argc, char** argv) {
    try {
        return deflect::server::Main(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "deflect-server-load: %s\n", error.what());
        return 1;
    }
}
