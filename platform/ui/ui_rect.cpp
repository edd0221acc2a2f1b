/*
 * Works the rectangle out afresh on each call from the object's position and scale, so nothing
 * needs updating when it moves.
 */
#include "platform/ui/ui_rect.h"

#include <cmath>

#include "platform/engine/object.h"

namespace deflect {

Vec2 UiRect::Extent() const {
    // A mirrored object's negative scale still gives a positive extent.
    const Vec3 scale = gameObject().LossyScale();
    return {size.x * std::abs(scale.x), size.y * std::abs(scale.y)};
}

Vec2 UiRect::Min() const {
    const Vec3 at = gameObject().Position();
    const Vec2 extent = Extent();
    // Size 100, scale 2, pivot 0.5 at x 300: extent 200, left edge 200.
    return {at.x - pivot.x * extent.x, at.y - pivot.y * extent.y};
}

bool UiRect::Contains(Vec2 screen) const {
    const Vec2 min = Min(), extent = Extent();
    return screen.x >= min.x && screen.y >= min.y && screen.x <= min.x + extent.x &&
           screen.y <= min.y + extent.y;
}

void UiRect::VisitFields(FieldVisitor& visitor) {
    visitor.Setting("size", size);
    visitor.Setting("pivot", pivot);
}

}  // namespace deflect
