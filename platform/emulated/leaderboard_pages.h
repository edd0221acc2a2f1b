#pragma once
// The emulated leaderboard's rules: which scores a span counts, how players rank and which page
// a query returns. Pure, so they are tested on their own.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/services/game_services.h"

namespace deflect {

struct ScoreRecord {
    std::string playerId;
    std::string playerName;
    int64_t score = 0;
    int64_t atSeconds = 0;  // local time line, seconds
};

// The most rows one page holds, as on the real service.
inline constexpr int kMaxLeaderboardRows = 25;

// Daily counts the current local day; weekly the local week that began on the last Sunday.
bool InSpan(int64_t atSeconds, LeaderboardSpan span, int64_t nowSeconds);

// Each player's best score within the span, best first (ties: the earlier score first), ranked
// from 1.
std::vector<LeaderboardEntry> RankedBest(const std::vector<ScoreRecord>& records,
                                         LeaderboardSpan span, int64_t nowSeconds);

// One page of the ranking: from the top, or centred on the player (from the top when the player
// has no score). Row counts outside 1..25 are clamped. The status is left to the caller.
LeaderboardPage PageOf(const std::vector<LeaderboardEntry>& ranked, const std::string& playerId,
                       LeaderboardStart start, int rowCount);

}  // namespace deflect
