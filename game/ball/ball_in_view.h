#pragma once
// The camera's promise to the player: while the ball is in play it stays on the screen, clear of
// the edges, so the moment that decides a level is never played blind. The camera keeps it by
// construction; the solution replays and the level checker hold every level to it.

#include "platform/graphics/world_view.h"

namespace deflect {

// How far inside the screen's edges the ball's centre must stay, in world units: the ball
// (radius 0.15) and the room a player needs to lay a plate beside it.
inline constexpr float kBallViewMargin = 0.75f;

bool BallInView(const WorldView& view, Vec2 ball);

// The nearest centre to the view's own from which the ball lies at least kBallViewMargin plus
// slack inside every edge: the camera moves no further than it must to keep its promise. The
// slack covers the ball's drawing between fixed steps.
Vec2 CentreKeepingBallInView(const WorldView& view, Vec2 ball, float slack);

}  // namespace deflect
