#pragma once
// Places the drag's preview, a faint outline where a release would lay the plate now: beside the
// ball, across the drag, following the ball while the drag is held. The ball's drag shows,
// turns and hides the outline; this, on an object that stays active, places it in the frame it
// shows. A player who drags the wrong way sees at once why nothing happened. It only shows: the
// plate itself is laid by the release.

#include "platform/engine/component.h"

namespace deflect {

class Player;

class PlateOutline final : public Component {
    DEFLECT_COMPONENT(PlateOutline)
public:
    ComponentRef<Player> player;
    ObjectRef outline;

    void VisitFields(FieldVisitor& visitor) override;
    void OnAfterFrame() override;
};

}  // namespace deflect
