#pragma once
// The client's own leaderboard screen, drawn over the game: the best players of the day beside
// those of all time, the player's row marked, until the player closes it.

#include <functional>
#include <string>
#include <vector>

#include "platform/services/game_services.h"

namespace deflect {

class Engine;
class GameObject;

struct LeaderboardScreenData {
    std::string title;
    std::string playerId;
    std::vector<LeaderboardEntry> today;  // ranked, best first
    std::vector<LeaderboardEntry> allTime;
};

// Rows shown of each ranking; a player further down gets a row of their own below them.
inline constexpr size_t kLeaderboardScreenRows = 10;

GameObject& BuildLeaderboardScreen(Engine& engine, const LeaderboardScreenData& data,
                                   std::function<void()> close);

}  // namespace deflect
