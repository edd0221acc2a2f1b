#include "game/ball/plate_outline.h"

#include "game/ball/plate_angle.h"
#include "game/ball/player.h"
#include "platform/engine/object.h"

namespace deflect {

void PlateOutline::VisitFields(FieldVisitor& visitor) {
    visitor.Setting("player", player);
    visitor.Setting("outline", outline);
}

// After the frame's input and the ball's steps, so it stands where this frame's release would
// lay the plate.
void PlateOutline::OnAfterFrame() {
    if (!player || !outline || !outline->ActiveSelf()) return;
    outline->SetPositionAndRotation(PlatePlace(player->gameObject().Position(), player->dragVector),
                                    PlateAngle(player->dragVector));
}

}  // namespace deflect
