#pragma once
// A magnet's field: while the ball is inside it, its speed is nudged by the same amount every
// step, towards the magnet's centre (N) or away from it (S).

#include "platform/engine/component.h"

namespace deflect {

class Player;

class PolarMagnet final : public Component {
    DEFLECT_COMPONENT(PolarMagnet)
public:
    // Scene settings.
    float accelerationTowardThis = 0.005f;
    bool isPolarN = true;
    ObjectRef redCenterCircleReference;
    ObjectRef blueCenterCircleReference;

    // State.
    ComponentRef<Player> playerScriptReference;
    ObjectRef playerObjectReference;
    Vec3 itsParentPosition;

    void VisitFields(FieldVisitor& visitor) override;
    void OnFirstFrame() override;
    void OnFixedStep() override;
    void OnTriggerStay(GameObject& other) override;
};

// The speed change for a ball at ballPosition; zero at the centre itself.
Vec3 MagnetPush(Vec3 centre, Vec3 ballPosition, float acceleration, bool attracts);

}  // namespace deflect
