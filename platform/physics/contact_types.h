#pragma once
// Plain values the contact world is described and answered in; they carry no Box2D types so
// game code can hold them.

#include <cstdint>
#include <vector>

#include "platform/engine/math.h"

namespace deflect {

enum class ShapeKind { Box, Circle, Polygon };

// A collider's outline in its object's local frame, before the object's scale.
struct ShapeDesc {
    ShapeKind kind = ShapeKind::Box;
    Vec2 offset{};               // centre of a box or circle
    Vec2 size{1, 1};             // full width and height of a box
    float radius = 0.5f;         // circle
    std::vector<Vec2> points{};  // convex polygon, 3 to 8 points
};

struct Pose {
    Vec2 position{};
    float angleDegrees = 0;  // counter-clockwise about the screen axis
    Vec2 scale{1, 1};
    friend bool operator==(const Pose&, const Pose&) = default;
};

using ColliderId = uint32_t;
constexpr ColliderId kNoCollider = 0;

enum class ContactEventType { ContactBegin, TriggerEnter, TriggerStay, TriggerExit };

// Where a moving circle first meets a solid collider on its way (ContactWorld::SweepCircle).
struct SweepHit {
    ColliderId id = kNoCollider;
    float fraction = 0;  // of the way, 0 to 1
    Vec2 normal{};       // unit, out of the collider towards the circle's centre
};

struct ContactEvent {
    ContactEventType type = ContactEventType::ContactBegin;
    ColliderId a = kNoCollider;  // always a moving collider
    ColliderId b = kNoCollider;
    friend bool operator==(const ContactEvent&, const ContactEvent&) = default;
};

}  // namespace deflect
