#pragma once
// A turning obstacle: it turns a fixed angle every step while the ball is in play, and stands
// still before the launch and after the run ends.

#include "platform/engine/component.h"

namespace deflect {

class Player;

class RotatingWheel final : public Component {
    DEFLECT_COMPONENT(RotatingWheel)
public:
    bool isClockWise = false;
    float rotatingSpeed = 0.1f;  // degrees per step
    ComponentRef<Player> playerScriptReference;

    void VisitFields(FieldVisitor& visitor) override;
    void OnCreate() override;
    void OnFixedStep() override;
};

}  // namespace deflect
