/*
 * Turns each collider component's settings into a ShapeDesc in the object's local frame, before
 * scale. The derived VisitFields methods call the base first, so the shared settings are visited
 * before their own.
 */
#include "platform/physics/colliders.h"

namespace deflect {

void Collider::VisitFields(FieldVisitor& visitor) {
    visitor.Setting("isTrigger", isTrigger);
    visitor.Setting("offset", offset);
}

ShapeDesc BoxCollider::Shape() const {
    return {.kind = ShapeKind::Box, .offset = offset.xy(), .size = size.xy()};
}

void BoxCollider::VisitFields(FieldVisitor& visitor) {
    Collider::VisitFields(visitor);
    visitor.Setting("size", size);
}

ShapeDesc CircleCollider::Shape() const {
    return {.kind = ShapeKind::Circle, .offset = offset.xy(), .radius = radius};
}

void CircleCollider::VisitFields(FieldVisitor& visitor) {
    Collider::VisitFields(visitor);
    visitor.Setting("radius", radius);
}

ShapeDesc PolygonCollider::Shape() const {
    // The offset goes into the points and the descriptor's own offset stays zero: point (0, 0.5)
    // with offset (1, 0) becomes (1, 0.5).
    std::vector<Vec2> moved;
    for (Vec2 point : points) moved.push_back(point + offset.xy());
    return {.kind = ShapeKind::Polygon, .points = std::move(moved)};
}

void PolygonCollider::VisitFields(FieldVisitor& visitor) {
    Collider::VisitFields(visitor);
    visitor.Setting("points", points);
}

}  // namespace deflect
