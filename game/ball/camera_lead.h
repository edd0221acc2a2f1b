#pragma once
// Where the camera looks ahead of the ball: towards where the ball is going, so a player sees
// what comes rather than what has passed. Moving steadily, the ball sits in the trailing third of
// the screen; at rest it sits in the middle.

#include "platform/engine/math.h"

namespace deflect {

// The view's centre minus the ball's, for the ball's velocity (world units a second, smoothed
// over the last half second or so) and the view's half width and half height in world units.
Vec2 CameraLead(Vec2 velocity, Vec2 halfView);

}  // namespace deflect
