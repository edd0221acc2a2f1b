#pragma once
// Collider components: the outline an object reports contacts and trigger overlaps with. An
// object with a MovingBody is one the game moves itself (the ball, a chasing wall); only pairs
// with a moving collider are tested.

#include "platform/engine/component.h"
#include "platform/physics/contact_types.h"

namespace deflect {

class Collider : public Component {
public:
    bool isTrigger = false;
    Vec3 offset;

    virtual ShapeDesc Shape() const = 0;
    void VisitFields(FieldVisitor& visitor) override;

    ColliderId id = kNoCollider;  // the contact system's handle
};

class BoxCollider final : public Collider {
    DEFLECT_COMPONENT(BoxCollider)
public:
    Vec3 size{1, 1, 0};
    ShapeDesc Shape() const override;
    void VisitFields(FieldVisitor& visitor) override;
};

class CircleCollider final : public Collider {
    DEFLECT_COMPONENT(CircleCollider)
public:
    float radius = 0.5f;
    ShapeDesc Shape() const override;
    void VisitFields(FieldVisitor& visitor) override;
};

// A convex outline of 3 to 8 points (a triangle, a needle's tip).
class PolygonCollider final : public Collider {
    DEFLECT_COMPONENT(PolygonCollider)
public:
    std::vector<Vec2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.0f, 0.5f}};
    ShapeDesc Shape() const override;
    void VisitFields(FieldVisitor& visitor) override;
};

class MovingBody final : public Component {
    DEFLECT_COMPONENT(MovingBody)
};

}  // namespace deflect
