#pragma once
// The particles of a burst, each derived from its index and the play's age alone, so an effect
// keeps no per-particle state and a frame can be drawn from any moment of the play.

#include <cstdint>

#include "platform/engine/math.h"

namespace deflect {

struct BurstShape {
    int32_t count = 24;
    float duration = 1;  // seconds
    float speed = 2;     // world units per second at the start
    float size = 0.08f;  // world units
};

struct Particle {
    Vec2 offset;  // world units from the effect's place
    float size;   // world units across
    float alpha;  // share of the effect colour's alpha
};

Particle BurstParticle(const BurstShape& burst, int32_t index, float age);

}  // namespace deflect
