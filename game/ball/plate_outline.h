#pragma once
// A faint outline where a release would lay the plate now: beside the ball, across the drag,
// following the ball while the drag is held. A player who drags the wrong way sees at once why
// nothing happened. It only shows: the plate itself is laid by the release.

#include "platform/engine/component.h"

namespace deflect {

class Player;

class PlateOutline final : public Component {
    DEFLECT_COMPONENT(PlateOutline)
public:
    ComponentRef<Player> player;

    void VisitFields(FieldVisitor& visitor) override;
    void OnCreate() override;
    void OnAfterFrame() override;

private:
    float shownAlpha_ = 1;  // the scene's alpha, shown while a drag is held
};

}  // namespace deflect
