#pragma once
// A collider's outline as a Box2D shape in its body frame: the local outline with the object's
// scale baked in. Position and rotation stay in the transform, so only a change of scale
// rebuilds it.

#include <box2d/box2d.h>

#include "platform/physics/contact_types.h"

namespace deflect {

class ColliderShape {
public:
    // False when the scaled outline has no area (scale 0, a collapsed polygon): the shape is
    // then empty and touches nothing, instead of letting Box2D fall back to a unit box.
    bool Build(const ShapeDesc& desc, Vec2 scale);
    bool Empty() const { return kind_ == Kind::None; }
    const b2Shape& Get() const;

private:
    enum class Kind { None, Circle, Polygon };
    bool BuildBox(const ShapeDesc& desc, Vec2 scale);
    bool BuildCircle(const ShapeDesc& desc, Vec2 scale);
    bool BuildPolygon(const ShapeDesc& desc, Vec2 scale);

    Kind kind_ = Kind::None;
    b2CircleShape circle_;
    b2PolygonShape polygon_;
};

}  // namespace deflect
