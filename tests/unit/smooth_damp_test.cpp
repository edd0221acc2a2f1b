/*
 * Follows a fixed target with SmoothDamp and checks properties of the whole walk, not exact
 * positions. The cases vary the distance, the speed limit and the frame time, and a separate test
 * covers a time step of zero.
 */
#include <ostream>

#include <gtest/gtest.h>

#include "platform/engine/smooth_damp.h"

namespace deflect {
namespace {

struct FollowCase {
    Vec3 start, target;
    float maxSpeed, dt;
    friend void PrintTo(const FollowCase& c, std::ostream* out) {
        *out << "to (" << c.target.x << ", " << c.target.y << ") at dt " << c.dt;
    }
};

class SmoothDampTest : public ::testing::TestWithParam<FollowCase> {};

// Walks the follow for ten seconds: each step moves towards the target, never past it, and no
// faster than the speed limit allows.
TEST_P(SmoothDampTest, ApproachesWithoutOvershootOrSpeeding) {
    const FollowCase& c = GetParam();
    // Both live outside the loop because each step continues from the position and velocity of the
    // one before.
    Vec3 at = c.start, velocity;
    const Vec3 direction = Normalized(c.target - c.start);
    float lastDistance = (c.target - at).Length();
    for (int step = 0; step * c.dt < 10; ++step) {
        const Vec3 next = SmoothDamp(at, c.target, velocity, 0.6f, c.maxSpeed, c.dt);
        // Signed distance left along the first direction: it turns negative once the target is
        // passed, which a plain length could not show.
        const float along = (c.target - next).Dot(direction);
        EXPECT_GE(along, -1e-4f) << "passed the target at step " << step;
        EXPECT_LE((next - at).Length(), c.maxSpeed * c.dt * 1.0001f + 1e-6f) << "step " << step;
        const float distance = (c.target - next).Length();
        EXPECT_LE(distance, lastDistance + 1e-5f) << "moved away at step " << step;
        lastDistance = distance;
        at = next;
    }
    // The longest case covers about 32.3 units at 4.59 a second, at least 7 seconds, so ten are
    // enough.
    EXPECT_LT(lastDistance, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SmoothDampTest,
    ::testing::Values(FollowCase{{0, 0, -10}, {30, -12, -10}, 4.59f, 1 / 60.0f},
                      FollowCase{{0, 0, 0}, {0.3f, 0.1f, -10}, 4.59f, 1 / 60.0f},
                      FollowCase{{5, 5, -10}, {-5, 2, -10}, 4.59f, 1 / 120.0f},
                      FollowCase{{0, 0, -10}, {3, 0, -10}, 100, 0.2f},
                      FollowCase{{0, 0, -10}, {1, 1, -10}, 4.59f, 1 / 30.0f}));

TEST(SmoothDamp, StandsStillWhenTimeDoesNot) {
    // The starting velocity is not zero, so only the zero time step can keep the position
    // unchanged.
    Vec3 velocity{1, 2, 0};
    const Vec3 at = SmoothDamp({1, 1, -10}, {9, 9, -10}, velocity, 0.6f, 4.59f, 0);
    EXPECT_EQ(at, (Vec3{1, 1, -10}));
}

}  // namespace
}  // namespace deflect
