#include "game/ball/ball_in_view.h"

#include <algorithm>

namespace deflect {

bool BallInView(const WorldView& view, Vec2 ball) {
    return view.Shows(ball, kBallViewMargin);
}

Vec2 CentreKeepingBallInView(const WorldView& view, Vec2 ball, float slack) {
    const Vec2 half = view.HalfSize();
    const float inset = kBallViewMargin + slack;
    // A view too small for the margin is centred on the ball.
    const Vec2 reach{std::max(half.x - inset, 0.0f), std::max(half.y - inset, 0.0f)};
    return {std::clamp(view.centre.x, ball.x - reach.x, ball.x + reach.x),
            std::clamp(view.centre.y, ball.y - reach.y, ball.y + reach.y)};
}

}  // namespace deflect
