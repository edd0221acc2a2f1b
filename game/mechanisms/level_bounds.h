#pragma once
// The level's bounds: a ball in play whose centre leaves them dies at once, as if it met a needle,
// whatever let it out. They are a rectangle about their object's position, so survival's band
// rides along with the chasing wall.

#include "platform/engine/component.h"

namespace deflect {

class Player;

class LevelBounds final : public Component {
    DEFLECT_COMPONENT(LevelBounds)
public:
    // Scene settings: corners, from the object's position.
    Vec3 lowerLeft{-1000, -1000, 0};
    Vec3 upperRight{1000, 1000, 0};

    // State.
    ComponentRef<Player> playerScriptReference;

    bool Contains(Vec2 point) const;

    void VisitFields(FieldVisitor& visitor) override;
    void OnFirstFrame() override;
    void OnFixedStep() override;
};

}  // namespace deflect
