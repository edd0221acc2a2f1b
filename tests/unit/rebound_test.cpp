/*
 * Checks the speed vectors a ball leaves with after meeting a plate, a plate's end or a bumper,
 * and the limit on its vertical speed. The functions are pure, so each case is one call compared
 * with numbers worked out by hand. Plate rebounds keep only the direction of the incoming speed,
 * and a moving ball always leaves at kSpeed.
 */
#include <cmath>

#include <ostream>

#include <gtest/gtest.h>

#include "game/ball/rebound.h"

namespace deflect {
namespace {

constexpr float kSpeed = 0.25f;

struct PlateCase {
    const char* what;
    Vec3 incoming;
    float plateDegrees;
    Vec3 expected;
    // GoogleTest picks this up to print the parameter, so a failing case shows its description and
    // not raw bytes.
    friend void PrintTo(const PlateCase& c, std::ostream* out) { *out << c.what; }
};

class PlateReboundTest : public ::testing::TestWithParam<PlateCase> {};

TEST_P(PlateReboundTest, LeavesAtTheReboundSpeedAcrossThePlate) {
    const PlateCase& c = GetParam();
    const Vec3 out = PlateRebound(c.incoming, c.plateDegrees, kSpeed);
    EXPECT_NEAR(out.x, c.expected.x, 1e-5f) << c.what;
    EXPECT_NEAR(out.y, c.expected.y, 1e-5f) << c.what;
    EXPECT_EQ(out.z, 0.0f) << c.what;
}

// The length of the incoming (0.2, -0.3), as 0.04 + 0.09 = 0.13. Dividing by it gives a unit
// direction to scale by kSpeed.
const float kRoot013 = std::sqrt(0.13f);

// The direction is mirrored across the plate's line: at 45 degrees (0, -0.3) becomes (-0.3, 0),
// then (-0.25, 0) at the rebound speed. Depth must go before the scaling, or the 0.7 would take
// most of the speed. A zero vector has no direction to scale and has to stay zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlateReboundTest,
    ::testing::Values(
        PlateCase{"level plate reflects the vertical part",
                  {0.2f, -0.3f, 0},
                  0,
                  {kSpeed * 0.2f / kRoot013, kSpeed * 0.3f / kRoot013, 0}},
        PlateCase{
            "45-degree plate turns a falling ball to the left", {0, -0.3f, 0}, 45, {-kSpeed, 0, 0}},
        PlateCase{
            "upright plate turns a ball moving right back", {0.1f, 0, 0}, 90, {-kSpeed, 0, 0}},
        PlateCase{"incoming depth is dropped", {0, -0.1f, 0.7f}, 0, {0, kSpeed, 0}},
        PlateCase{"a ball at rest stays at rest", {0, 0, 0}, 30, {0, 0, 0}},
        PlateCase{"a slow ball still leaves at full speed", {0, -0.001f, 0}, 0, {0, kSpeed, 0}}));

struct MetCase {
    const char* what;
    Vec3 incoming;
    float plateDegrees;
    Vec2 surfaceNormal;
    Vec3 expected;
    friend void PrintTo(const MetCase& c, std::ostream* out) { *out << c.what; }
};

class PlateReboundAtTest : public ::testing::TestWithParam<MetCase> {};

TEST_P(PlateReboundAtTest, SendsTheBallOutOfWhatItMet) {
    const MetCase& c = GetParam();
    const Vec3 out = PlateReboundAt(c.incoming, c.plateDegrees, c.surfaceNormal, kSpeed);
    EXPECT_NEAR(out.x, c.expected.x, 1e-5f) << c.what;
    EXPECT_NEAR(out.y, c.expected.y, 1e-5f) << c.what;
}

// The surface normal decides between two rebounds. Across the plate, the plate's own applies. At
// the end, with normal (1, 0), a level plate's own rebound would leave (-0.2, 0) heading left into
// the plate, so the ball is mirrored off the normal and leaves at (0.25, 0). An upright wall's top
// works the same way, with 0.0425 = 0.05² + 0.2².
INSTANTIATE_TEST_SUITE_P(
    Cases, PlateReboundAtTest,
    ::testing::Values(
        MetCase{"on its long side, the plate's own rebound",
                {0.2f, -0.3f, 0},
                0,
                {0, 1},
                {kSpeed * 0.2f / kRoot013, kSpeed * 0.3f / kRoot013, 0}},
        MetCase{"on its underside, the same", {0, 0.1f, 0}, 0, {0, -1}, {0, -kSpeed, 0}},
        MetCase{"at its end, back off the end", {-0.2f, 0, 0}, 0, {1, 0}, {kSpeed, 0, 0}},
        MetCase{"an upright wall's top, back up",
                {0.05f, -0.2f, 0},
                90,
                {0, 1},
                {kSpeed * 0.05f / std::sqrt(0.0425f), kSpeed * 0.2f / std::sqrt(0.0425f), 0}}));

TEST(BumperRebound, TurnsBackAndSendsUpAtTheReboundSpeed) {
    const Vec3 out = BumperRebound({0.1f, -0.4f, 0}, kSpeed);
    // The sideways speed only changes sign, while the upward speed is set to kSpeed however fast
    // the ball fell. The result is not scaled, so its length, about 0.27, is above kSpeed.
    EXPECT_FLOAT_EQ(out.x, -0.1f);
    EXPECT_FLOAT_EQ(out.y, kSpeed);
}

struct FallCase {
    float vy, gravity, expected;
    friend void PrintTo(const FallCase& c, std::ostream* out) {
        *out << c.vy << " - " << c.gravity;
    }
};

class FallSpeedTest : public ::testing::TestWithParam<FallCase> {};

TEST_P(FallSpeedTest, CapsTheVerticalSpeedAtHalfAUnitPerStep) {
    const FallCase& c = GetParam();
    EXPECT_FLOAT_EQ(FallSpeed(c.vy, c.gravity), c.expected);
}

// Gravity is positive and subtracted before the cap, which holds in both directions: 0.9 - 0.1 =
// 0.8 becomes 0.5. Values within the cap, such as 0.2 - 0.05 = 0.15, pass unchanged, and the
// limits themselves stay.
INSTANTIATE_TEST_SUITE_P(Cases, FallSpeedTest,
                         ::testing::Values(FallCase{-0.6f, 0.1f, -0.5f},  // -0.7 capped
                                           FallCase{0.5f, 0, 0.5f}, FallCase{-0.5f, 0, -0.5f},
                                           FallCase{0.9f, 0.1f, 0.5f}, FallCase{0.2f, 0.05f, 0.15f},
                                           FallCase{0.3f, 0, 0.3f}));

}  // namespace
}  // namespace deflect
