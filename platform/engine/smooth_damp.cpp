/*
 * Computes one damped step towards a target, approximating the exponential decay by a polynomial,
 * and writes the velocity back for the next call.
 */
#include "platform/engine/smooth_damp.h"

#include <algorithm>

namespace deflect {

Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float maxSpeed,
                float dt) {
    const float t = std::max(smoothTime, 0.0001f);
    const float omega = 2.0f / t;
    const float x = omega * dt;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    Vec3 d = current - target;
    const float maxLength = maxSpeed * t;
    const float length = d.Length();
    if (length > maxLength) d = d * (maxLength / length);

    const Vec3 k = (velocity + d * omega) * dt;
    velocity = (velocity - k * omega) * e;
    Vec3 result = (current - d) + (d + k) * e;

    // A positive dot product means the result lies beyond the target, so it snaps there and stops.
    if ((target - current).Dot(result - target) > 0) {
        result = target;
        velocity = {};
    }
    return result;
}

}  // namespace deflect
