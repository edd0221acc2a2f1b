#pragma once
// The two rebound rules, as pure functions of the incoming velocity.

#include "platform/engine/math.h"

namespace deflect {

// A plate rotated by plateDegrees reflects the ball across its long side and sends it off at
// the fixed rebound speed; a ball at rest stays at rest.
Vec3 PlateRebound(Vec3 incoming, float plateDegrees, float reboundSpeed);

// The plate's rebound for a ball that met it where surfaceNormal (out of the plate) says. Met on
// its long side this is PlateRebound; met at an end or a corner, where that reflection would
// send the ball on into the plate, the ball is reflected across the surface it met instead.
Vec3 PlateReboundAt(Vec3 incoming, float plateDegrees, Vec2 surfaceNormal, float reboundSpeed);

// A one-shot bumper turns the ball back horizontally and sends it up at the rebound speed.
Vec3 BumperRebound(Vec3 incoming, float reboundSpeed);

// One motion step's new vertical speed: gravity, then the cap of 0.5 per step either way.
float FallSpeed(float vy, float gravity);

}  // namespace deflect
