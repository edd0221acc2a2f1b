#pragma once
// The wall behind the ball in survival mode: it moves steadily right while the ball is in play,
// faster when the ball is far from it, and lets the course grow again once it has passed a
// fragment's trigger.

#include "platform/engine/component.h"

namespace deflect {

class Player;
class SurvivalModeManager;

class ChasingWalls final : public Component {
    DEFLECT_COMPONENT(ChasingWalls)
public:
    ComponentRef<SurvivalModeManager> survivalModeManagerScriptReference;
    ObjectRef playerReference;
    ComponentRef<Player> playerScriptReference;

    void VisitFields(FieldVisitor& visitor) override;
    void OnFixedStep() override;
    void OnTriggerExit(GameObject& other) override;
};

// How far the wall moves this step with the ball distance units away, on either side.
float WallStep(float distance);

}  // namespace deflect
