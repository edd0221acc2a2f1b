/*
 * Checks the path and fading of burst particles, which BurstParticle works out from the shape, the
 * index and the time alone, so any moment can be asked for in any order.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "platform/drawing/particle_burst.h"

namespace deflect {
namespace {

const BurstShape kBurst{24, 0.5f, 2, 0.1f};

float Distance(Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

TEST(ParticleBurst, StartsTogetherAtFullStrengthAndFadesOutByTheEnd) {
    for (int i = 0; i < kBurst.count; ++i) {
        const Particle first = BurstParticle(kBurst, i, 0);
        EXPECT_EQ(first.offset, (Vec2{0, 0}));
        EXPECT_FLOAT_EQ(first.alpha, 1);
        const Particle last = BurstParticle(kBurst, i, kBurst.duration);
        EXPECT_FLOAT_EQ(last.alpha, 0);
        // Slowing to half speed, each ends between half and all of its flight at full speed.
        const float flight = kBurst.speed * kBurst.duration;
        // The limits come to 0.275 and 0.5 of the full-speed flight, so particles may differ in
        // reach; the 1e-5 only absorbs float rounding.
        EXPECT_GE(Distance(last.offset), 0.5f * 0.55f * flight - 1e-5f);
        EXPECT_LE(Distance(last.offset), 0.5f * flight + 1e-5f);
    }
}

TEST(ParticleBurst, EachParticleFollowsItsOwnPathInEveryPlayAndTheyGoAllWays) {
    int quadrants[4] = {};
    for (int i = 0; i < kBurst.count; ++i) {
        const Particle a = BurstParticle(kBurst, i, 0.2f), b = BurstParticle(kBurst, i, 0.2f);
        EXPECT_EQ(a.offset, b.offset);
        EXPECT_LT(BurstParticle(kBurst, i, 0.4f).alpha, a.alpha);
        // Left adds 1 and below adds 2, so a particle going down and left counts in slot 3.
        ++quadrants[(a.offset.x >= 0 ? 0 : 1) + (a.offset.y >= 0 ? 0 : 2)];
    }
    // An even spread would put 6 of the 24 in each quarter; 3 allows for unevenness.
    for (int count : quadrants) EXPECT_GE(count, 3);
}

}  // namespace
}  // namespace deflect
