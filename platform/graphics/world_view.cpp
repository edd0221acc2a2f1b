/*
 * Converts points between the world and the reference surface with one centre and one scale, taken
 * from a camera or from defaults.
 */
#include "platform/graphics/world_view.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/object.h"
#include "platform/graphics/camera.h"
#include "platform/ui/ui_rect.h"

namespace deflect {
namespace {
constexpr float kDefaultOrthographicSize = 5;

float PixelsPerUnit(float orthographicSize) {
    // The full height covers twice the size: 5 spreads the reference height over 10 units. The
    // floor keeps a zero or negative size from dividing by zero or turning the picture over.
    return UiRect::kReferenceHeight / (2 * std::max(orthographicSize, 1e-4f));
}
}  // namespace

WorldView WorldView::Of(const Camera& camera) {
    return {camera.gameObject().Position().xy(), PixelsPerUnit(camera.orthographicSize)};
}

WorldView WorldView::Default() {
    return {{}, PixelsPerUnit(kDefaultOrthographicSize)};
}

Vec2 WorldView::HalfSize() const {
    return {UiRect::kReferenceWidth / 2 / pixelsPerUnit,
            UiRect::kReferenceHeight / 2 / pixelsPerUnit};
}

Vec2 WorldView::ToReference(Vec2 world) const {
    return {UiRect::kReferenceWidth / 2 + (world.x - centre.x) * pixelsPerUnit,
            UiRect::kReferenceHeight / 2 + (world.y - centre.y) * pixelsPerUnit};
}

Vec2 WorldView::ToWorld(Vec2 reference) const {
    // Inverse of ToReference: the half surface comes off before the scale is undone.
    return {centre.x + (reference.x - UiRect::kReferenceWidth / 2) / pixelsPerUnit,
            centre.y + (reference.y - UiRect::kReferenceHeight / 2) / pixelsPerUnit};
}

bool WorldView::Shows(Vec2 world, float margin) const {
    const Vec2 half = HalfSize();
    // A point exactly on the inset edge counts as shown; a margin above the half size shows
    // nothing.
    return std::abs(world.x - centre.x) <= half.x - margin &&
           std::abs(world.y - centre.y) <= half.y - margin;
}

}  // namespace deflect
