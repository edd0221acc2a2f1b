#pragma once
// The load's SQL without the server: the statements the server runs for each kind of request,
// their very texts, run by pgbench at the same concurrency and in the same mix, so the two rates
// show what the server itself costs.

#include <chrono>
#include <filesystem>
#include <string>

#include "server/load_bench/load_mix.h"

namespace deflect::server {

struct PgbenchOptions {
    std::string socketFolder;  // of the cluster
    std::string user, database;
    int clients = 32;
    std::chrono::seconds duration{30};
    std::string leaderboard;
    long firstPlayer = 1, players = 1;  // seed players the clients play as
    std::filesystem::path folder;       // for its scripts and logs
};

LoadResult RunPgbench(const PgbenchOptions& options);

}  // namespace deflect::server
