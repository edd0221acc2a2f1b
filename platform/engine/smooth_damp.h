#pragma once
// Critically damped following (Game Programming Gems 4, "Critically Damped Ease-In/Ease-Out
// Smoothing"): moves towards a target without overshooting it, at most maxSpeed fast.

#include "platform/engine/math.h"

namespace deflect {

// velocity is the smoothing state, carried from call to call.
Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float maxSpeed,
                float dt);

}  // namespace deflect
