#include "game/ball/rebound.h"

#include <numbers>

namespace deflect {
namespace {
// The incoming velocity with its part across the unit normal n reversed, sent off at speed; a
// ball at rest stays at rest.
Vec3 ReflectedAtSpeed(Vec3 incoming, Vec3 n, float speed) {
    const Vec3 v{incoming.x, incoming.y, 0};
    const Vec3 u = Normalized(v - n * (2.0f * v.Dot(n)));
    return {speed * u.x, speed * u.y, 0};
}
}  // namespace

Vec3 PlateRebound(Vec3 incoming, float plateDegrees, float reboundSpeed) {
    const float theta = plateDegrees * (std::numbers::pi_v<float> / 180.0f);
    // The plate's x axis turned by a further -90 degrees: the normal across its long side.
    return ReflectedAtSpeed(incoming, {std::sin(theta), -std::cos(theta), 0}, reboundSpeed);
}

Vec3 PlateReboundAt(Vec3 incoming, float plateDegrees, Vec2 surfaceNormal, float reboundSpeed) {
    const Vec3 out = PlateRebound(incoming, plateDegrees, reboundSpeed);
    const Vec3 n{surfaceNormal.x, surfaceNormal.y, 0};
    if (out.Dot(n) >= 0) return out;
    return ReflectedAtSpeed(incoming, n, reboundSpeed);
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
