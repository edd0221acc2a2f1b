#pragma once
// The camera's promise to the player: while the ball is in play it stays on the screen, clear of
// the edges, so the moment that decides a level is never played blind. The solution replays and
// the level checker hold every level to this rule.

#include "platform/graphics/world_view.h"

namespace deflect {

// How far inside the screen's edges the ball's centre must stay, in world units: the ball
// (radius 0.15) and the room a player needs to lay a plate beside it.
inline constexpr float kBallViewMargin = 0.75f;

bool BallInView(const WorldView& view, Vec2 ball);

}  // namespace deflect
