/*
 * Tests the ball's movement, its rebounds and its launch in a real engine, with scenes built as
 * JSON. Most tests leave out the launcher and set the ball's speed and state themselves, so one
 * rule can be checked at a time. The launcher tests add a start hole and compare the launch time
 * with a model of its waits, at two time scales. Positions depend on fixed steps, so frame counts
 * matter.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "game/ball/player.h"
#include "game/ball/start_hole.h"
#include "platform/audio/sound_source.h"
#include "platform/graphics/sprite.h"
#include "tests/support/test_world.h"

namespace deflect {
namespace {
using nlohmann::json;

// A ball with no launcher, so tests put it in play themselves.
json BallScene(json extraObjects = json::array()) {
    // Gravity 0.01 and reflect velocity 0.25 are the numbers the expected speeds below are worked
    // out from. The Hit object carries the sound whose play count shows whether a rebound was
    // heard.
    json objects = json::array({
        {{"name", "Player"},
         {"tag", "Players"},
         {"components",
          {{{"type", "Sprite"}, {"shape", "circle"}, {"color", {1, 1, 1, 1}}},
           {{"type", "CircleCollider"}, {"radius", 0.15}},
           {{"type", "MovingBody"}},
           {{"type", "Player"},
            {"gravity", 0.01},
            {"regularReflectVelocityY", 0.25},
            {"audioWoodenHit", "@Hit"}}}}},
        {{"name", "Hit"}, {"components", {{{"type", "SoundSource"}}}}},
    });
    for (const json& object : extraObjects) objects.push_back(object);
    return {{"objects", objects}};
}

// The tag picks the rule the ball follows on contact, and the rotation sets the way the plate
// faces. The box is 0.6 long and 0.08 thick, so its flat side lies 0.04 from its centre.
json Plate(const char* name, const char* tag, json position, float rotation) {
    return {{"name", name},
            {"tag", tag},
            {"position", position},
            {"rotation", rotation},
            {"components", {{{"type", "BoxCollider"}, {"size", {0.6, 0.08}}}}}};
}

class BallTest : public ::testing::Test {
protected:
    void Start(json scene) {
        world.WriteScene("Ball", scene);
        world.Start("Ball");
    }
    Player& ball() { return world.Get<Player>("Player"); }
    testing::TestWorld world;
};

TEST_F(BallTest, HidesItselfAndWaitsOnCreation) {
    Start(BallScene());
    // Hidden means an alpha of 0; the sprite itself stays in place.
    EXPECT_FLOAT_EQ(world.Get<Sprite>("Player").color.a, 0.0f);
    EXPECT_TRUE(ball().isPlayerAlive);
    EXPECT_FALSE(ball().isGravityExistent);
    EXPECT_EQ(ball().thisTransform, &world.Object("Player"));
}

TEST_F(BallTest, MovesOnlyWhileAliveAndInPlay) {
    Start(BallScene());
    // The speed is set throughout, so if the ball stays put it is because of the flags and not for
    // want of speed. The first half leaves it out of play, the second puts it in play but not
    // alive.
    ball().speedVector = {0.1f, 0.2f, 0};
    world.RunSeconds(1);
    EXPECT_EQ(world.Object("Player").Position(), (Vec3{0, 0, 0})) << "before launch";

    ball().isGravityExistent = true;
    ball().isPlayerAlive = false;
    world.RunSeconds(1);
    EXPECT_EQ(world.Object("Player").Position(), (Vec3{0, 0, 0})) << "destroyed";
}

TEST_F(BallTest, StepsByItsSpeedUnderGravityAndNeverTurns) {
    Start(BallScene());
    GameObject& object = world.Object("Player");
    // A turned ball must come back to rotation 0 once it moves.
    object.SetRotation(33);
    ball().speedVector = {0.05f, 0.1f, 0.01f};
    ball().isGravityExistent = true;
    const double before = world.engine().time().fixedTime;
    world.RunFrames(6);  // five fixed steps of 0.02 s in 0.1 s
    // The step count is measured from the fixed clock and rounded, since the difference of two
    // doubles may miss 5 by a hair. The positions below hold for exactly five steps, hence the
    // ASSERT.
    const int steps = static_cast<int>(std::lround((world.engine().time().fixedTime - before) /
                                                   0.02));
    ASSERT_EQ(steps, 5);
    // vy: 0.09, 0.08, 0.07, 0.06, 0.05 -> y = 0.35
    EXPECT_NEAR(object.Position().x, 0.25f, 1e-5f);
    // Gravity is taken off before the ball moves, so the first step adds 0.09 and not 0.1. Moving
    // first would give 0.40.
    EXPECT_NEAR(object.Position().y, 0.35f, 1e-5f);
    EXPECT_NEAR(object.Position().z, 0.05f, 1e-5f);
    EXPECT_EQ(object.Rotation(), 0.0f);
    EXPECT_NEAR(ball().speedVector.y, 0.05f, 1e-6f);
}

TEST_F(BallTest, RebondsFromAPlateOncePerTouch) {
    // Turned 45 degrees and 0.2 below, the plate's face is about 0.10 from the ball's centre,
    // inside its radius of 0.15, so they touch from the start.
    Start(BallScene(json::array({Plate("Plate", "PlatePerp", {0, -0.2}, 45)})));
    ball().speedVector = {0, -0.3f, 0};
    // Touching before launch: the rule still applies, the ball just does not move.
    world.RunFrames(3);
    // The contact lasts through all the frames, yet counts once. The ball came down at 0.3 and
    // leaves sideways at 0.25: the rebound speed comes from the reflect velocity, not from the
    // speed of arrival.
    EXPECT_EQ(ball().timesOfBounced, 1);
    EXPECT_NEAR(ball().speedVector.x, -0.25f, 1e-5f);
    EXPECT_NEAR(ball().speedVector.y, 0.0f, 1e-5f);
    EXPECT_EQ(world.Get<SoundSource>("Hit").playCount, 1);
}

TEST_F(BallTest, BumperTurnsTheBallBackAndDisappears) {
    // Turned 90 degrees, the plate has its flat side at 0.17 - 0.04 = 0.13, within the ball's
    // radius of 0.15.
    Start(BallScene(json::array({Plate("Bumper", "PlatePerpendicular", {0.17, 0}, 90)})));
    ball().speedVector = {0.1f, -0.4f, 0};
    world.RunFrames(3);
    // The sideways speed is reversed and the upward speed becomes the reflect velocity, whatever
    // it was before. A bumper adds no bounce and plays no sound.
    EXPECT_FLOAT_EQ(ball().speedVector.x, -0.1f);
    EXPECT_FLOAT_EQ(ball().speedVector.y, 0.25f);
    EXPECT_EQ(ball().timesOfBounced, 0);
    EXPECT_EQ(world.Get<SoundSource>("Hit").playCount, 0);
    EXPECT_EQ(world.engine().Find("Bumper"), nullptr) << "destroyed";
}

// The launch comes after 0.1 s, the opening, 0.02 s, the settling and 0.6 s, each wait ending
// on the first frame that reaches it; the real time it takes scales with 1 / time scale.
double ExpectedLaunchScaledTime(float authoredScale, double scaledFrame) {
    // Rounds a wait up to whole frames: at 60 fps, 0.02 s is 1.2 frames and takes 2. The small
    // subtraction keeps a wait of exactly 6 frames from becoming 7 through rounding error.
    auto wait = [&](double seconds) {
        return std::ceil(seconds / scaledFrame - 1e-6) * scaledFrame;
    };
    double t = wait(0.1);
    // The scale is stepped as a float because accumulated rounding can decide whether one more
    // step, and so one more wait, is needed.
    float scale = authoredScale;
    while (scale < 0.14) scale += 0.01f, t += wait(0.01);
    t += wait(0.02);
    while (scale > 0.1292) scale -= 0.008f, t += wait(0.01);
    return t + wait(0.6);
}

// Adds the parameter interface alone, since BallTest already brings in the Test base class.
class LauncherTest : public BallTest, public ::testing::WithParamInterface<float> {};

TEST_P(LauncherTest, LaunchesAfterItsScaledWaitsAndClosesToNothing) {
    const float timeScale = GetParam();
    json scene = BallScene({{{"name", "StartHole"},
                             {"position", {-2, 1}},
                             {"scale", {0.1, 0.1, 0.1}},
                             {"components",
                              {{{"type", "StartHole"},
                                {"lrStartSpeed", 0.04},
                                {"playerReference", "@Player"}}}}}});
    world.WriteScene("Ball", scene);
    // Set before the scene starts, so that the whole sequence runs at this scale.
    world.engine().time().timeScale = timeScale;
    world.Start("Ball");
    // Dividing by the scale gives six scaled seconds in both cases: 6 real seconds at 1, 12 at
    // 0.5.
    world.RunSeconds(6 / timeScale);

    // Launches are picked out of the recorded trace, which also gives their exact times and shows
    // a second launch if there was one.
    std::vector<json> launches;
    for (const json& event : world.events)
        if (event["event"] == "launch") launches.push_back(event);
    ASSERT_EQ(launches.size(), 1u) << "launched exactly once";
    const double frame = 1.0 / 60.0;
    // The sequence starts on the first frame, one frame after time began.
    const double expected = frame * timeScale + ExpectedLaunchScaledTime(0.1f, frame * timeScale);
    EXPECT_NEAR(launches[0]["scaledTime"].get<double>(), expected, 1e-6);
    EXPECT_NEAR(launches[0]["realTime"].get<double>(), expected / timeScale, 1e-6);

    EXPECT_EQ(world.Object("StartHole").LocalScale(), (Vec3{0, 0, 0}));
    EXPECT_TRUE(ball().isGravityExistent);
    EXPECT_FLOAT_EQ(world.Get<Sprite>("Player").color.a, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, LauncherTest, ::testing::Values(1.0f, 0.5f));

TEST_F(BallTest, LauncherGivesTheLaunchVelocityFromItsPlace) {
    // A scale of 0.15 is already past 0.14, so there is no opening, and it settles in three steps:
    // 0.142, 0.134, 0.126.
    Start(BallScene({{{"name", "StartHole"},
                      {"position", {-2, 1}},
                      {"scale", {0.15, 0.15, 0.15}},
                      {"components",
                       {{{"type", "StartHole"},
                         {"lrStartSpeed", -0.04},
                         {"playerReference", "@Player"}}}}}}));
    // The ball has already been moved to the hole before the launch.
    EXPECT_EQ(world.Object("Player").Position(), (Vec3{-2, 1, 0}));
    world.RunFrames(60);  // launched by now: 0.1 + 0.02 + 3 x 0.01 (at 60 fps) + 0.6 < 1 s
    ASSERT_TRUE(ball().isGravityExistent);
    EXPECT_FLOAT_EQ(ball().speedVector.x, -0.04f);
}

}  // namespace
}  // namespace deflect
