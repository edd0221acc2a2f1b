/*
 * Turns a point into a box's own axes and takes its signed distance from the box's edge, which the
 * probe compares with the ball's radius.
 */
#include "tools/probe/wall_depth.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/object.h"
#include "platform/physics/colliders.h"

namespace deflect {

float DistanceOutsideBox(const BoxCollider& box, Vec2 point) {
    const GameObject& object = box.gameObject();
    const Vec3 scale = object.LossyScale();
    const float sx = std::abs(scale.x), sy = std::abs(scale.y);
    const float a = object.Rotation() / kDegreesPerRadian;
    const float c = std::cos(a), s = std::sin(a);
    // The point in the box's own frame, measured from its centre.
    const Vec2 d = point - object.Position().xy();
    const float along = d.x * c + d.y * s - box.offset.x * sx;
    const float across = -d.x * s + d.y * c - box.offset.y * sy;
    const float outX = std::abs(along) - box.size.x * sx / 2;
    const float outY = std::abs(across) - box.size.y * sy / 2;
    // Beyond a corner both count: 3 and 4 outside give 5.
    if (outX > 0 && outY > 0) return std::hypot(outX, outY);
    // Beside a face, 1 and -0.5 give 1; inside, -1 and -0.5 give -0.5, the depth under the nearest
    // face.
    return std::max(outX, outY);
}

}  // namespace deflect
