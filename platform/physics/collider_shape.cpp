/*
 * Turns a collider's local outline and its object's scale into a Box2D circle or polygon. Build
 * picks the builder for the kind; a builder sets kind_ only once its shape is complete, and a
 * failed build resets kind_ so that an older shape is not used. Check Empty before calling Get,
 * which returns the polygon even when there is no shape.
 */
#include "platform/physics/collider_shape.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/convex_hull.h"

namespace deflect {
namespace {

// Narrower than this, an outline counts as shrunk to nothing.
constexpr float kMinWidth = b2_linearSlop;

// Only the size of the scale counts, so a negative scale does not mirror the outline or its
// offset: (2, 1) at scale (-3, 1) gives (6, 1).
b2Vec2 Scaled(Vec2 v, Vec2 scale) {
    return {v.x * std::fabs(scale.x), v.y * std::fabs(scale.y)};
}

}  // namespace

bool ColliderShape::Build(const ShapeDesc& desc, Vec2 scale) {
    bool built = false;
    switch (desc.kind) {
        case ShapeKind::Box:
            built = BuildBox(desc, scale);
            break;
        case ShapeKind::Circle:
            built = BuildCircle(desc, scale);
            break;
        case ShapeKind::Polygon:
            built = BuildPolygon(desc, scale);
            break;
    }
    if (!built) kind_ = Kind::None;
    return built;
}

const b2Shape& ColliderShape::Get() const {
    if (kind_ == Kind::Circle) return circle_;
    return polygon_;
}

bool ColliderShape::BuildBox(const ShapeDesc& desc, Vec2 scale) {
    const b2Vec2 size = Scaled(desc.size, scale);
    const float width = std::fabs(size.x), height = std::fabs(size.y);
    // Written as a negated test so that a NaN size fails too.
    if (!(width >= kMinWidth && height >= kMinWidth)) return false;
    polygon_.SetAsBox(0.5f * width, 0.5f * height, Scaled(desc.offset, scale), 0);
    // No skin: edges are where the level says they are (see docs/physics.md).
    polygon_.m_radius = 0;
    kind_ = Kind::Polygon;
    return true;
}

bool ColliderShape::BuildCircle(const ShapeDesc& desc, Vec2 scale) {
    // A circle stays round under uneven scale by taking the larger axis: radius 0.5 at scale (2,
    // 3) gives 1.5.
    const float radius = std::fabs(desc.radius) * std::max(std::fabs(scale.x), std::fabs(scale.y));
    if (!(2 * radius >= kMinWidth)) return false;
    circle_.m_p = Scaled(desc.offset, scale);
    circle_.m_radius = radius;
    kind_ = Kind::Circle;
    return true;
}

bool ColliderShape::BuildPolygon(const ShapeDesc& desc, Vec2 scale) {
    const int count = static_cast<int>(desc.points.size());
    // More points than this would overrun the fixed array below.
    if (count > b2_maxPolygonVertices) return false;
    b2Vec2 points[b2_maxPolygonVertices];
    for (int i = 0; i < count; ++i) points[i] = Scaled(desc.points[i], scale);
    const Hull hull = ComputeConvexHull(points, count);
    if (hull.count == 0) return false;
    polygon_.Set(hull.points, hull.count);
    polygon_.m_radius = 0;
    kind_ = Kind::Polygon;
    return true;
}

}  // namespace deflect
