/*
 * Puts magnets, turning wheels, traffic lights and item effects into small scenes built from JSON,
 * next to a ball, and checks what they do step by step. Each test starts its scene, sets public
 * fields of the ball or the effect by hand, runs a counted number of fixed steps and reads the
 * objects back. The ball is not launched by input: setting isGravityExistent stands in for being
 * in play, and timesOfBounced for real rebounds.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "game/ball/block_durations.h"
#include "game/ball/player.h"
#include "game/mechanisms/item_particle_durations.h"
#include "game/mechanisms/mechanism_colors.h"
#include "game/mechanisms/traffic_area.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/sprite.h"
#include "tests/support/test_world.h"

namespace deflect {
namespace {
using nlohmann::json;

// The position is a JSON array of x and y. The name has to stay "Player", as ball() finds the
// component by it.
json Ball(json position) {
    return {{"name", "Player"},
            {"tag", "Players"},
            {"position", position},
            {"components",
             {{{"type", "Sprite"}, {"shape", "circle"}},
              {{"type", "CircleCollider"}, {"radius", 0.15}},
              {{"type", "MovingBody"}},
              {{"type", "Player"}}}}};
}

class MechanismTest : public ::testing::Test {
protected:
    // The scene has to be written before it is started. Calling this again in one test writes over
    // "Field" and starts it anew, which the polarity test does for each pole.
    void Start(json objects) {
        world.WriteScene("Field", {{"objects", objects}});
        world.Start("Field");
    }
    // At time scale 1 each 0.02 s frame runs exactly one fixed step.
    void Steps(int n) { world.RunFrames(n, 0.02); }
    Player& ball() { return world.Get<Player>("Player"); }
    testing::TestWorld world;
};

json Magnet(bool isPolarN) {
    return {{"name", "Magnet"},
            {"position", {0, 0}},
            {"children",
             {{{"name", "Field"},
               {"position", {0.5, 0}},  // the field need not be centred on the body
               {"components",
                {{{"type", "Sprite"}, {"shape", "circle"}, {"size", {8, 8}}},
                 {{"type", "CircleCollider"}, {"isTrigger", true}, {"radius", 4}},
                 {{"type", "PolarMagnet"},
                  {"isPolarN", isPolarN},
                  {"redCenterCircleReference", "@RedCenterCircleReference"},
                  {"blueCenterCircleReference", "@BlueCenterCircleReference"}}}}}}}};
}

// The push is the change of the ball's speed vector in one fixed step.
struct MagnetCase {
    const char* what;
    bool isPolarN;
    Vec3 ball;
    Vec3 push;
};

class MagnetTest : public MechanismTest, public ::testing::WithParamInterface<MagnetCase> {};

TEST_P(MagnetTest, PushesTheRestingBallByTheSameAmountEachStep) {
    const MagnetCase& c = GetParam();
    Start({Magnet(c.isPolarN),
           Ball({c.ball.x, c.ball.y}),
           {{"name", "RedCenterCircleReference"}},
           {{"name", "BlueCenterCircleReference"}}});
    // The ball is not in play, so it gains speed without moving. Both steps therefore push from
    // the same spot, and the sum is exactly twice the push.
    Steps(2);
    EXPECT_NEAR(ball().speedVector.x, 2 * c.push.x, 1e-6f) << c.what;
    EXPECT_NEAR(ball().speedVector.y, 2 * c.push.y, 1e-6f) << c.what;
    EXPECT_EQ(world.Object("Player").Position(), c.ball) << "not in play, so it stays";
}

// Pushes point along the line to the magnet body at (0, 0), not to the field's centre: from (0,
// -0.2) the pull is straight up. The strength is 0.005 at each distance tried, so the diagonal
// from (-2, 2) gets 0.005 / sqrt(2) = 0.0035355 per axis. On the body itself there is no
// direction, hence no push.
INSTANTIATE_TEST_SUITE_P(
    Fields, MagnetTest,
    ::testing::Values(MagnetCase{"N pulls from the right", true, {3, 0, 0}, {-0.005f, 0, 0}},
                      MagnetCase{"N pulls as hard close by", true, {0, -0.2f, 0}, {0, 0.005f, 0}},
                      MagnetCase{"S pushes away", false, {-2, 2, 0}, {-0.0035355f, 0.0035355f, 0}},
                      MagnetCase{"nothing at the centre", true, {0, 0, 0}, {0, 0, 0}}));

TEST_F(MechanismTest, MagnetShowsItsPolarity) {
    for (bool isPolarN : {true, false}) {
        Start({Magnet(isPolarN),
               Ball({10, 10}),
               {{"name", "RedCenterCircleReference"}},
               {{"name", "BlueCenterCircleReference"}}});
        EXPECT_EQ(world.Object("RedCenterCircleReference").ActiveSelf(), isPolarN);
        EXPECT_EQ(world.Object("BlueCenterCircleReference").ActiveSelf(), !isPolarN);
        EXPECT_EQ(world.Get<Sprite>("Magnet/Field").color,
                  isPolarN ? colors::kMagnetN : colors::kMagnetS);
        // The ball at (10, 10) is almost 14 units from the field's centre, far beyond the radius
        // of 4, so no step may change its speed.
        Steps(3);
        EXPECT_EQ(ball().speedVector, (Vec3{})) << "outside the field";
    }
}

// Both fields show on the sky alike, and neither looks red, the colour of what kills.
TEST(MagnetColors, BothFieldsStandOutFromTheSkyAndNeitherIsRed) {
    const Color sky = Camera{}.background;
    // A see-through tint shifts each sky channel by alpha times the difference, and the length of
    // that shift measures how well it shows. A tint 0.3 off in one channel at alpha 0.5 scores
    // 0.15, above the 0.12 asked for below.
    const auto standOut = [&sky](Color tint) {
        const float r = (tint.r - sky.r) * tint.a, g = (tint.g - sky.g) * tint.a,
                    b = (tint.b - sky.b) * tint.a;
        return std::sqrt(r * r + g * g + b * b);
    };
    const float n = standOut(colors::kMagnetN), s = standOut(colors::kMagnetS);
    EXPECT_GT(std::min(n, s), 0.12f);
    // The stronger field may score less than one and a half times the weaker: 0.2 beside 0.15
    // passes, 0.24 beside 0.15 does not.
    EXPECT_LT(std::max(n, s) / std::min(n, s), 1.5f);
    // Green of at least half the red keeps a tint from reading as red; a red of 0.8 needs a green
    // of 0.4 or more.
    for (const Color tint : {colors::kMagnetN, colors::kMagnetS})
        EXPECT_GE(tint.g, tint.r / 2) << tint.r << ", " << tint.g << ", " << tint.b;
}

TEST_F(MechanismTest, WheelTurnsOnlyWhileTheBallIsInPlay) {
    json clockwise = {
        {"name", "Clockwise"},
        {"rotation", 10},
        {"components", {{{"type", "RotatingWheel"}, {"isClockWise", true}, {"rotatingSpeed", 2}}}}};
    json counter = {{"name", "Counter"}, {"components", {{{"type", "RotatingWheel"}}}}};
    Start({Ball({0, 0}), clockwise, counter});
    Steps(5);
    EXPECT_EQ(world.Object("Clockwise").Rotation(), 10) << "before the launch";

    ball().isGravityExistent = true;
    Steps(5);
    // Clockwise lowers the angle: 5 steps of 2 degrees take 10 down to 0. The other wheel runs on
    // its defaults, which turn it the opposite way by 0.1 a step, so it reaches 0.5.
    EXPECT_NEAR(world.Object("Clockwise").Rotation(), 0, 1e-4f);
    EXPECT_NEAR(world.Object("Counter").Rotation(), 0.5f, 1e-5f);

    // Clearing the flag stops the wheels where they are; the angle is not reset.
    ball().isGravityExistent = false;  // destroyed or cleared
    Steps(5);
    EXPECT_NEAR(world.Object("Counter").Rotation(), 0.5f, 1e-5f) << "frozen";
}

struct TrafficCase {
    int32_t timesOfBounced;
    int32_t startColorNumber;
    TrafficPhase phase;
};

class TrafficTest : public MechanismTest, public ::testing::WithParamInterface<TrafficCase> {};

TEST_P(TrafficTest, ThePhaseFollowsTheReboundsFromTheOffset) {
    const TrafficCase& c = GetParam();
    Start({Ball({20, 0}),
           {{"name", "Light"},
            {"components",
             {{{"type", "Sprite"}},
              {{"type", "TrafficArea"},
               {"startColorNumber", c.startColorNumber},
               {"collisionAreaForRedReference", "@CollisionAreaForRedReference"}}}}},
           {{"name", "CollisionAreaForRedReference"}, {"tag", "TrafficArea"}}});
    // The count is set directly while the ball stands far off at x 20, so one step is enough for
    // the light to take up its phase.
    ball().timesOfBounced = c.timesOfBounced;
    Steps(1);
    const Color expected = c.phase == TrafficPhase::Red     ? colors::kTrafficRed
                           : c.phase == TrafficPhase::Green ? colors::kTrafficGreen
                                                            : colors::kTrafficAmber;
    EXPECT_EQ(world.Get<Sprite>("Light").color, expected)
        << c.timesOfBounced << " + " << c.startColorNumber;
    // The area object is switched on in red alone; green and amber both leave it inactive.
    EXPECT_EQ(world.Object("CollisionAreaForRedReference").ActiveSelf(),
              c.phase == TrafficPhase::Red);
}

// The phase is the C++ remainder of rebounds plus offset by 3: 0 is red, 1 is green and anything
// else amber. So 4 + 2 = 6 gives red. A negative sum keeps its sign: 1 - 3 = -2 leaves -2, which
// is amber, where a count that wrapped round would give 1 and green.
INSTANTIATE_TEST_SUITE_P(
    Phases, TrafficTest,
    ::testing::Values(
        TrafficCase{0, 0, TrafficPhase::Red}, TrafficCase{0, 1, TrafficPhase::Green},
        TrafficCase{0, 2, TrafficPhase::Amber}, TrafficCase{1, 0, TrafficPhase::Green},
        TrafficCase{2, 0, TrafficPhase::Amber}, TrafficCase{3, 0, TrafficPhase::Red},
        TrafficCase{4, 2, TrafficPhase::Red}, TrafficCase{0, -1, TrafficPhase::Amber},
        TrafficCase{1, -3, TrafficPhase::Amber}, TrafficCase{1, -2, TrafficPhase::Amber},
        TrafficCase{2, -2, TrafficPhase::Red}, TrafficCase{3, -2, TrafficPhase::Green}));

class ItemEffectTest : public MechanismTest, public ::testing::WithParamInterface<float> {};

TEST_P(ItemEffectTest, ParksItselfOnceFiveDurationsHavePassed) {
    const float duration = GetParam();
    Start({Ball({0, 0}),
           {{"name", "Effect"},
            {"components",
             {{{"type", "ParticleEffect"}, {"duration", duration}},
              {{"type", "ItemParticleDurations"}, {"thisParticle", "@Effect"}}}}}});
    auto& effect = world.Get<ItemParticleDurations>("Effect");
    world.Object("Effect").SetPosition({3, 4, 0});
    // Time spent switched off must not count, or these ten steps would make the effect park before
    // the check further down.
    Steps(10);
    EXPECT_EQ(world.Object("Effect").Position(), (Vec3{3, 4, 0})) << "not switched on";

    effect.isOn = true;
    // A duration of 1 gives 250 steps and 0.3 gives 75. Rounding guards against a float quotient
    // just below the whole number, which a plain cast would cut by one.
    const int fiveDurations = static_cast<int>(std::lround(5 * duration / 0.02f));
    Steps(fiveDurations - 1);
    EXPECT_TRUE(effect.isOn);
    EXPECT_EQ(world.Object("Effect").Position(), (Vec3{3, 4, 0}));
    // Two steps, not one, leave room for rounding in the summed time, which may reach the limit a
    // step late.
    Steps(2);
    EXPECT_FALSE(effect.isOn);
    // The time goes back to 0 on parking, so the next switch-on has its full five durations.
    EXPECT_EQ(effect.timeInterval, 0);
    EXPECT_EQ(world.Object("Effect").Position(), kParkingPlace);
}

INSTANTIATE_TEST_SUITE_P(Durations, ItemEffectTest, ::testing::Values(1.0f, 0.3f));

}  // namespace
}  // namespace deflect
