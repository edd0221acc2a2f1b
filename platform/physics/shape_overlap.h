#pragma once
// Whether two placed shapes overlap, or come within a slack of each other. Circles take
// Box2D's closed-form manifold tests; only two polygons pay for a full distance query.

#include <box2d/box2d.h>

namespace deflect {

bool ShapesTouch(const b2Shape& a, const b2Transform& xa, const b2Shape& b, const b2Transform& xb,
                 float slack);

}  // namespace deflect
