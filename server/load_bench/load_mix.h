#pragma once
// The load itself: clients on keep-alive connections, each sending back to back a mix of score
// submissions and the two rank queries of the game's rank display, for a bounded time and count.

#include <chrono>
#include <string>
#include <vector>

namespace deflect::server {

struct LoadOptions {
    int port = 0;
    int connections = 32;
    std::chrono::seconds duration{30};
    long maxRequests = 2'000'000;
    std::string leaderboard;
    std::vector<std::string> tokens;  // the players the clients play as
};

struct LoadFigures {
    std::string kind;
    long requests = 0;
    long failures = 0;  // answers other than 200
    double p50Ms = 0, p99Ms = 0, maxMs = 0;
};

struct LoadResult {
    double seconds = 0;
    std::vector<LoadFigures> kinds;  // submissions, rank around the player, top page, all
};

LoadResult RunLoad(const LoadOptions& options);

}  // namespace deflect::server
