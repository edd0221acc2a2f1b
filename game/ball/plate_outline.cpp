#include "game/ball/plate_outline.h"

#include "game/ball/plate_angle.h"
#include "game/ball/player.h"
#include "platform/engine/object.h"
#include "platform/graphics/sprite.h"
#include "platform/ui/image.h"

namespace deflect {

namespace {
// A drag is held while its start marker shows: the press adds 1 to its alpha, the release takes
// it away.
bool DragHeld(const Player& player) {
    const Image* marker =
        player.touchStartPointUI ? player.touchStartPointUI->GetComponent<Image>() : nullptr;
    return marker && marker->color.a > 0;
}
}  // namespace

void PlateOutline::VisitFields(FieldVisitor& visitor) {
    visitor.Setting("player", player);
}

void PlateOutline::OnCreate() {
    if (const Sprite* look = gameObject().GetComponent<Sprite>()) shownAlpha_ = look->color.a;
}

// After the frame's input and the ball's steps, so it stands where this frame's release would
// lay the plate.
void PlateOutline::OnAfterFrame() {
    Sprite* look = gameObject().GetComponent<Sprite>();
    if (!look || !player) return;
    const bool held = DragHeld(*player);
    look->color.a = held ? shownAlpha_ : 0;
    if (!held) return;
    const Vec3 ball = player->gameObject().Position();
    gameObject().SetPositionAndRotation(PlatePlace(ball, player->dragVector),
                                        PlateAngle(player->dragVector));
}

}  // namespace deflect
