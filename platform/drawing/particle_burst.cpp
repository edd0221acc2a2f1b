#include "platform/drawing/particle_burst.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace deflect {
namespace {
// A fixed scatter per index: the same particle flies the same way in every play.
float Scatter(uint32_t index, uint32_t salt) {
    uint32_t x = index * 0x9E3779B1u + salt * 0x85EBCA77u;
    x ^= x >> 15;
    x *= 0x2C1B3C6Du;
    x ^= x >> 12;
    x *= 0x297A2D39u;
    x ^= x >> 15;
    return static_cast<float>(x) / 4294967296.0f;
}
}  // namespace

Particle BurstParticle(const BurstShape& burst, int32_t index, float age) {
    const float t = burst.duration > 0 ? std::clamp(age / burst.duration, 0.0f, 1.0f) : 1;
    const auto i = static_cast<uint32_t>(index);
    const float count = static_cast<float>(std::max(burst.count, 1));
    const float angle =
        2 * std::numbers::pi_v<float> * (static_cast<float>(index) + Scatter(i, 1) - 0.5f) / count;
    const float speed = burst.speed * (0.55f + 0.45f * Scatter(i, 2));
    // Slowing to half its speed by the end, as if through air.
    const float distance = speed * burst.duration * t * (1 - 0.5f * t);
    const float fade = 1 - t;
    return {{std::cos(angle) * distance, std::sin(angle) * distance},
            burst.size * (1 - 0.5f * t) * (0.7f + 0.6f * Scatter(i, 3)),
            fade * fade};
}

}  // namespace deflect
