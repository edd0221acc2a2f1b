#pragma once
// The launcher: a hole that opens with a pulse, pushes the ball out and closes to nothing.

#include "platform/engine/component.h"

namespace deflect {

class Player;

class StartHole final : public Component {
    DEFLECT_COMPONENT(StartHole)
public:
    float lrStartSpeed = 0;
    ObjectRef playerReference;
    GameObject* startHoleTransform = nullptr;

    void VisitFields(FieldVisitor& visitor) override;
    void OnFirstFrame() override;
    // All waits are in scaled time: the difficulty stretches the launch, a pause holds it.
    Sequence OpenHoleAndPushPlayer();

private:
    void Grow(float by);
    double ScaleX() const;
};

}  // namespace deflect
