#pragma once
// The client's own achievements screen, drawn over the game: every achievement of the console,
// locked or unlocked, until the player closes it.

#include <functional>
#include <string>
#include <vector>

namespace deflect {

class Engine;
class GameObject;

struct AchievementTile {
    std::string title;
    bool unlocked = false;
};

GameObject& BuildAchievementsScreen(Engine& engine, const std::vector<AchievementTile>& tiles,
                                    std::function<void()> close);

}  // namespace deflect
