#pragma once
// Where a drag lays its plate: the plate lies across the drag, so its rebound normal points along
// the drag, a fixed distance from the ball whatever the drag's length.

#include "platform/engine/math.h"

namespace deflect {

inline constexpr float kPlateDistanceFromBall = 0.33f;

// Degrees about the screen axis; a zero drag gives 0.
float PlateAngle(Vec3 drag);

// The plate's centre for a ball at ballCentre; a zero drag lays it on the ball's centre.
Vec3 PlatePlace(Vec3 ballCentre, Vec3 drag);

}  // namespace deflect
