#include "game/ball/rebound.h"

#include <numbers>

namespace deflect {

Vec3 PlateRebound(Vec3 incoming, float plateDegrees, float reboundSpeed) {
    const float theta = plateDegrees * (std::numbers::pi_v<float> / 180.0f);
    // The plate's x axis turned by a further -90 degrees: the normal across its long side.
    const Vec3 n{std::sin(theta), -std::cos(theta), 0};
    const Vec3 v{incoming.x, incoming.y, 0};
    const Vec3 r = v - n * (2.0f * v.Dot(n));
    const Vec3 u = Normalized(r);
    return {reboundSpeed * u.x, reboundSpeed * u.y, 0};
}

Vec3 BumperRebound(Vec3 incoming, float reboundSpeed) {
    return {-incoming.x, reboundSpeed, incoming.z};
}

float FallSpeed(float vy, float gravity) {
    constexpr float kCap = 0.5f;
    vy -= gravity;
    if (std::abs(vy) > kCap) vy = vy < 0 ? -kCap : kCap;
    return vy;
}

}  // namespace deflect
