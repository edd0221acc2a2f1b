#pragma once
// Binds the pointer's press, moves and release over a UI rectangle to operations: the level's
// input surface calls the ball's drag operations this way.

#include "platform/engine/component.h"
#include "platform/ui/pointer_target.h"

namespace deflect {

class PointerEvents final : public Component, public PointerTarget {
    DEFLECT_COMPONENT(PointerEvents)
public:
    MethodRef onPress;
    MethodRef onMove;
    MethodRef onRelease;

    void OnPointerDown(Vec2) override { onPress(); }
    void OnPointerMove(Vec2) override { onMove(); }
    void OnPointerUp(Vec2, bool) override { onRelease(); }
    void VisitFields(FieldVisitor& visitor) override;
};

}  // namespace deflect
