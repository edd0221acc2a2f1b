#pragma once
// Whether the ball has got into a wall: the probe's test that nothing lets it in. Walls and
// plates are box colliders.

#include "platform/engine/math.h"

namespace deflect {

class BoxCollider;

// How far the point lies outside the box as its object stands now (position, rotation and
// scale); negative inside.
float DistanceOutsideBox(const BoxCollider& box, Vec2 point);

}  // namespace deflect
