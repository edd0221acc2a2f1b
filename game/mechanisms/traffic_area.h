#pragma once
// A traffic light whose phase moves on with every plate rebound: red, green, amber, red again.
// Its red phase switches on a zone that destroys the ball.

#include "platform/engine/component.h"

namespace deflect {

class Player;

enum class TrafficPhase { Red, Green, Amber };

// The phase for a rebound count and an offset; a negative sum stays negative under the
// remainder and so reads as amber.
TrafficPhase TrafficPhaseFor(int32_t timesOfBounced, int32_t startColorNumber);

class TrafficArea final : public Component {
    DEFLECT_COMPONENT(TrafficArea)
public:
    ObjectRef collisionAreaForRedReference;
    int32_t startColorNumber = 0;
    ComponentRef<Player> playerScriptReference;

    void VisitFields(FieldVisitor& visitor) override;
    void OnFirstFrame() override;
    void OnFixedStep() override;
};

}  // namespace deflect
