// deflect-server-load: the server under load on loopback. It starts a private PostgreSQL cluster
// (durable settings) and the real server, seeds the crowd, gives some of it tokens, then
// measures a mix of score submissions and rank queries through the server, the same statements
// run straight by pgbench at the same concurrency, and many connections at a player's pace:
//
//   deflect-server-load [--scores 1000000] [--players 2000] [--connections 32] [--seconds 30]
//                       [--rounds 3] [--paced-connections 1000]
//                       [--database-cpus 0-3 --server-cpus 4-5 --client-cpus 6-9]
//
// The cluster runs on the database's cores in both loads, the server on its own, the clients and
// pgbench on the clients'.

#include <sched.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "server/load_bench/load_mix.h"
#include "server/load_bench/load_seed.h"
#include "server/load_bench/pgbench_mix.h"
#include "tests/support/postgres_cluster.h"
#include "tests/support/run_deflect.h"
#include "tests/support/server_process.h"

namespace deflect::server {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kLeaderboard = "CgkIkP3v4dQLEAIQBw";
// PostgreSQL's durable defaults (fsync, synchronous commit) but for the memory ten million
// players want and checkpoints far enough apart that none falls inside a run.
constexpr const char* kClusterSettings =
    "-c shared_buffers=2GB -c max_connections=300 -c max_wal_size=16GB "
    "-c checkpoint_timeout=30min -c max_parallel_maintenance_workers=2";
// Paced requests must each be answered within this.
constexpr double kPacedLimitMs = 100;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs this thread, and the threads and processes it starts from here on, on `cpus` ("0-3,6").
void PinTo(const std::string& cpus) {
    if (cpus.empty()) return;
    cpu_set_t set;
    CPU_ZERO(&set);
    for (size_t start = 0; start < cpus.size();) {
        const size_t comma = std::min(cpus.find(',', start), cpus.size());
        const std::string part = cpus.substr(start, comma - start);
        const size_t dash = part.find('-');
        const int low = std::stoi(part.substr(0, dash));
        const int high = dash == std::string::npos ? low : std::stoi(part.substr(dash + 1));
        for (int cpu = low; cpu <= high; ++cpu) CPU_SET(cpu, &set);
        start = comma + 1;
    }
    if (sched_setaffinity(0, sizeof set, &set) != 0)
        throw std::runtime_error("cannot run on cpus " + cpus);
}

// A thousand connections are a thousand descriptors.
void AllowManyFiles() {
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
}

void Print(const char* title, const LoadResult& result) {
    std::printf("\n%s: %.0f a second\n", title, result.rate);
    std::printf("  %-44s %9s %7s %7s %7s %8s\n", "kind", "requests", "p50 ms", "p99 ms", "max ms",
                "failures");
    for (const LoadFigures& kind : result.kinds)
        std::printf("  %-44s %9ld %7.2f %7.2f %7.1f %8ld\n", kind.kind.c_str(), kind.requests,
                    kind.p50Ms, kind.p99Ms, kind.maxMs, kind.failures);
}

int Main(int argc, char** argv) {
    CLI::App app{"deflect-server under load on loopback, and the same SQL through pgbench"};
    long scores = 1'000'000, players = 2000;
    int connections = 32, seconds = 30, rounds = 3, paced = 1000, seeders = 4;
    std::string databaseCpus, serverCpus, clientCpus;
    app.add_option("--scores", scores, "seeded best scores (one player each)");
    app.add_option("--players", players, "players each of the loads plays as");
    app.add_option("--connections", connections,
                   "client connections, server threads and pgbench clients");
    app.add_option("--seconds", seconds, "how long each load runs");
    app.add_option("--rounds", rounds, "turns of the server's load and pgbench's");
    app.add_option("--paced-connections", paced,
                   "connections sending a request about once a second; 0: none");
    app.add_option("--seed-connections", seeders, "connections seeding at once");
    app.add_option("--database-cpus", databaseCpus, "cpus of the cluster (0-3)");
    app.add_option("--server-cpus", serverCpus, "cpus of the server (4-5); default: the cluster's");
    app.add_option("--client-cpus", clientCpus, "cpus of the clients and pgbench (6-9)");
    CLI11_PARSE(app, argc, argv);
    // A line as soon as it is known, also into a file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (scores < 2 * players) throw std::runtime_error("--scores must be at least 2 * --players");
    AllowManyFiles();

    PinTo(databaseCpus);
    testing::PostgresCluster cluster(kClusterSettings);
    PinTo(serverCpus);
    testing::ServerProcess::Options options;
    options.database = cluster.Connection();
    options.threads = connections;
    // The load's players submit far more often than players do, from one address.
    options.extraConfig =
        fmt::format("[limits]\nscores_per_minute = 100000000\nconnections_per_address = {}\n",
                    connections + paced + 100);
    testing::ServerProcess server(options);
    auto start = Clock::now();
    const SeedTimes seeded = SeedScores(cluster.Connection(), kLeaderboard, scores, seeders);
    std::printf(
        "seeded %ld best scores in %.1f s (rows %.1f s, indexes %.1f s, constraints %.1f s, "
        "vacuum and checkpoint %.1f s)\n",
        scores, SecondsSince(start), seeded.rows, seeded.indexes, seeded.constraints,
        seeded.vacuum);
    // The server's clients play as the first players, pgbench as the next as many.
    const std::vector<std::string> tokens =
        GiveTokens(cluster.Connection(), TokenKey::Load(server.KeyFile()), 1, players);
    PinTo(clientCpus);

    LoadOptions load{
        server.Port(), connections, std::chrono::seconds(3), std::chrono::milliseconds(0),
        kLeaderboard,  tokens};
    RunLoad(load);  // warms the caches and the server's connections
    load.duration = std::chrono::seconds(seconds);
    std::printf("%ld players on %d connections, %d s each, %d rounds\n", players, connections,
                seconds, rounds);
    // The two loads take turns, so a machine busier now than then weighs on both alike.
    double servedRequests = 0, straightRequests = 0;
    for (int round = 1; round <= rounds; ++round) {
        const LoadResult served = RunLoad(load);
        Print(fmt::format("round {}, deflect-server", round).c_str(), served);
        const testing::ScratchDir folder;
        const LoadResult straight = RunPgbench({cluster.SocketFolder(), "admin", "postgres",
                                                connections, std::chrono::seconds(seconds),
                                                kLeaderboard, players + 1, players, folder.path()});
        Print(fmt::format("round {}, pgbench -f of the same statements", round).c_str(), straight);
        std::printf("  round %d: deflect-server's rate over pgbench's %.2f\n", round,
                    served.rate / straight.rate);
        servedRequests += served.rate;
        straightRequests += straight.rate;
    }
    std::printf("\ndeflect-server's rate over pgbench's, all rounds: %.2f\n",
                servedRequests / straightRequests);

    if (paced > 0) {
        LoadOptions pacedLoad{
            server.Port(), paced, std::chrono::seconds(seconds), std::chrono::milliseconds(1000),
            kLeaderboard,  tokens};
        const LoadResult result = RunLoad(pacedLoad);
        Print(fmt::format("{} kept-alive connections, a request about once a second each", paced)
                  .c_str(),
              result);
        std::printf("  slowest request %.1f ms: %s\n", result.kinds.back().maxMs,
                    result.kinds.back().maxMs <= kPacedLimitMs ? "within 100 ms" : "OVER 100 ms");
    }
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
