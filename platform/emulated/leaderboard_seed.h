#pragma once
// Other players' scores for the emulated leaderboards, read from the JSON file that
// [services] leaderboard_seed names (docs/services.md has its form).

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace deflect {

struct SeedScore {
    std::string playerId;
    std::string playerName;
    int64_t score = 0;
    double daysAgo = 0;  // before the run's start
    // Listed on pages from the top only, as a real service's pages may disagree for a while
    // after a new score: the player-centred page does not count it yet.
    bool topPagesOnly = false;
};

// Leaderboard (console name or resource id, as written) to its scores.
using LeaderboardSeed = std::map<std::string, std::vector<SeedScore>, std::less<>>;

// Throws ConfigError naming the file and what is wrong.
LeaderboardSeed ParseLeaderboardSeed(std::string_view text, std::string_view sourceName);
LeaderboardSeed LoadLeaderboardSeed(const std::filesystem::path& file);

}  // namespace deflect
