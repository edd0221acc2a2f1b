/*
 * Passes the ball's centre to the view with the 0.75-unit margin.
 */
#include "game/ball/ball_in_view.h"

namespace deflect {

bool BallInView(const WorldView& view, Vec2 ball) {
    return view.Shows(ball, kBallViewMargin);
}

}  // namespace deflect
