#pragma once
// The solver's picture of a level, read once from its scene: where the ball may pass, and how
// far each time item and the clear item lie along the shortest way round needles and walls.
// Things that move (wheels) and lights that switch (traffic areas) are not walls here, only dearer
// to cross; the simulation has the last word on every path.

#include <cstdint>
#include <vector>

#include "platform/engine/math.h"

namespace deflect {

class Engine;
class GameObject;

class LevelMap {
public:
    static constexpr float kCell = 0.1f;  // world units

    // Reads the active scene; the ball's radius keeps paths that far from what kills it.
    explicit LevelMap(Engine& engine, float ballRadius = 0.15f);

    // The level's time items in scene order, and the clear item (null in survival).
    const std::vector<GameObject*>& items() const { return items_; }
    GameObject* goal() const { return goal_; }
    Vec2 ItemPlace(size_t i) const { return itemPlaces_[i]; }

    // World units along the shortest way from the point to item i, or to the clear item;
    // kUnreachable from a point the ball cannot be at, or when none leads there.
    static constexpr float kUnreachable = 1e9f;
    float DistanceToItem(size_t i, Vec2 from) const { return Distance(itemFields_[i], from); }
    float DistanceToGoal(Vec2 from) const { return Distance(goalField_, from); }

private:
    enum class Cell : uint8_t { Open, Costly, Blocked };

    void MarkObstacles(Engine& engine, float ballRadius);
    void Bound(Engine& engine);
    std::vector<float> FieldFrom(Vec2 target) const;
    float Distance(const std::vector<float>& field, Vec2 from) const;
    long CellAt(Vec2 point) const;  // -1 outside
    Vec2 CellCentre(long cell) const;

    Vec2 origin_;
    long columns_ = 0, rows_ = 0;
    std::vector<Cell> cells_;
    std::vector<GameObject*> items_;
    std::vector<Vec2> itemPlaces_;
    GameObject* goal_ = nullptr;
    std::vector<std::vector<float>> itemFields_;
    std::vector<float> goalField_;
};

}  // namespace deflect
