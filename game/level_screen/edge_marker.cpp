#include "game/level_screen/edge_marker.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/ball/player.h"
#include "platform/engine/engine.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/world_view.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"

namespace deflect {

namespace {
// Room for the pointer inside the screen's edges, in reference pixels; more at the top, where
// the time and the pause button stand.
constexpr float kSideRoom = 56;
constexpr float kTopRoom = 130;
}  // namespace

std::optional<EdgePlace> EdgePlaceOf(Vec2 point, bool acrossOnly) {
    const Vec2 size{UiRect::kReferenceWidth, UiRect::kReferenceHeight};
    const bool beside = point.x < 0 || point.x > size.x;
    if (!beside && (acrossOnly || (point.y >= 0 && point.y <= size.y))) return std::nullopt;
    if (acrossOnly) {
        const bool left = point.x < 0;
        return EdgePlace{{left ? kSideRoom : size.x - kSideRoom,
                          std::clamp(point.y, kSideRoom, size.y - kTopRoom)},
                         left ? 90.0f : -90.0f};
    }
    const Vec2 centre = size * 0.5f;
    const Vec2 way = point - centre;
    // How far along the way each side of the inset screen lies; the nearest one is met first.
    const float across = way.x > 0   ? (centre.x - kSideRoom) / way.x
                         : way.x < 0 ? (kSideRoom - centre.x) / way.x
                                     : INFINITY;
    const float up = way.y > 0   ? (centre.y - kTopRoom) / way.y
                     : way.y < 0 ? (kSideRoom - centre.y) / way.y
                                 : INFINITY;
    return EdgePlace{centre + way * std::min(across, up),
                     std::atan2(-way.x, way.y) * kDegreesPerRadian};
}

void EdgeMarker::VisitFields(FieldVisitor& visitor) {
    visitor.Setting("target", target);
    visitor.Setting("player", player);
    visitor.Setting("pointer", pointer);
    visitor.Setting("arrow", arrow);
    visitor.Setting("distanceText", distanceText);
    visitor.Setting("acrossOnly", acrossOnly);
}

// The world point pointed at: the target, or for a pointer across only, the target's line at
// the ball's height.
std::optional<Vec2> EdgeMarker::TargetPoint() const {
    if (!target || !target->ActiveInHierarchy() || !player || !player->isPlayerAlive)
        return std::nullopt;
    const Vec2 at = target->Position().xy();
    if (!acrossOnly) return at;
    return Vec2{at.x, player->gameObject().Position().y};
}

// After the camera has moved, so the pointer matches the frame drawn next.
void EdgeMarker::OnAfterFrame() {
    if (!pointer) return;
    const std::optional<Vec2> point = TargetPoint();
    const Camera* camera = Camera::FirstActive(engine());
    std::optional<EdgePlace> place;
    if (point && camera)
        place = EdgePlaceOf(WorldView::Of(*camera).ToReference(*point), acrossOnly);
    pointer->SetActive(place.has_value());
    if (!place) return;
    pointer->SetPosition({place->at.x, place->at.y, 0});
    if (arrow) arrow->SetRotation(place->angle);
    if (distanceText) {
        const Vec2 ball = player->gameObject().Position().xy();
        const Vec2 apart = *point - ball;
        distanceText->text = std::to_string(std::lround(std::hypot(apart.x, apart.y))) + " m";
    }
}

}  // namespace deflect
