#pragma once
// The load itself: clients on keep-alive connections, each sending back to back a mix of score
// submissions and the two rank queries of the game's rank display, for a bounded time; and many
// connections at a player's pace, for the time one request waits while thousands are open.

#include <chrono>
#include <string>
#include <vector>

namespace deflect::server {

// Half submissions; the rest the rank display's two queries, as often as each other.
enum LoadKind { kSubmit, kRank, kTop, kLoadKinds };
inline constexpr int kKindWeights[kLoadKinds] = {2, 1, 1};
extern const char* const kKindNames[kLoadKinds];

struct LoadOptions {
    int port = 0;
    int connections = 32;
    std::chrono::seconds duration{30};
    // Between a connection's requests; zero: back to back.
    std::chrono::milliseconds pause{0};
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
    double rate = 0;                 // requests (transactions, for pgbench) a second
    std::vector<LoadFigures> kinds;  // submissions, rank around the player, top page, all
};

LoadResult RunLoad(const LoadOptions& options);

// Figures of one kind from its latencies.
LoadFigures Figures(std::string kind, std::vector<double> ms, long failures);

}  // namespace deflect::server
