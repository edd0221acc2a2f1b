/*
 * Runs the ball in a real engine to check how it moves, rebounds and is launched. Scenes are built
 * as JSON around a ball that stays put until a test sets isGravityExistent or a StartHole launches
 * it. Speeds are distances per fixed step of 0.02 s, not per second, so the frames a test runs
 * must be turned into steps to predict a position. The meeting tests sweep shapes, directions and
 * speeds and check the ball after each frame; the launcher tests compare traced times with a model
 * of the waits.
 */
#include <cmath>
#include <numbers>
#include <tuple>

#include <gtest/gtest.h>

#include "game/ball/player.h"
#include "game/ball/start_hole.h"
#include "platform/audio/sound_source.h"
#include "platform/graphics/sprite.h"
#include "platform/physics/colliders.h"
#include "tests/support/test_world.h"
#include "tools/probe/wall_depth.h"

namespace deflect {
namespace {
using nlohmann::json;

// A ball with no launcher, so tests put it in play themselves.
json BallScene(json extraObjects = json::array(), float gravity = 0.01f, float rebound = 0.25f) {
    // The ball refers to its sound as @Hit, so the object of that name has to stay in the scene;
    // the tests read its play count.
    json objects = json::array({
        {{"name", "Player"},
         {"tag", "Players"},
         {"components",
          {{{"type", "Sprite"}, {"shape", "circle"}, {"color", {1, 1, 1, 1}}},
           {{"type", "CircleCollider"}, {"radius", 0.15}},
           {{"type", "MovingBody"}},
           {{"type", "Player"},
            {"gravity", gravity},
            {"regularReflectVelocityY", rebound},
            {"audioWoodenHit", "@Hit"}}}}},
        {{"name", "Hit"}, {"components", {{{"type", "SoundSource"}}}}},
    });
    for (const json& object : extraObjects) objects.push_back(object);
    return {{"objects", objects}};
}

// The tag decides what a touch does: PlatePerp reflects the ball and counts a rebound, while
// PlatePerpendicular turns it back and is destroyed.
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
    EXPECT_FLOAT_EQ(world.Get<Sprite>("Player").color.a, 0.0f);
    EXPECT_TRUE(ball().isPlayerAlive);
    EXPECT_FALSE(ball().isGravityExistent);
    EXPECT_EQ(ball().thisTransform, &world.Object("Player"));
}

TEST_F(BallTest, MovesOnlyWhileAliveAndInPlay) {
    Start(BallScene());
    ball().speedVector = {0.1f, 0.2f, 0};
    world.RunSeconds(1);
    EXPECT_EQ(world.Object("Player").Position(), (Vec3{0, 0, 0})) << "before launch";

    // The opposite half of the condition: in play but not alive, the ball must stay put as well.
    ball().isGravityExistent = true;
    ball().isPlayerAlive = false;
    world.RunSeconds(1);
    EXPECT_EQ(world.Object("Player").Position(), (Vec3{0, 0, 0})) << "destroyed";
}

TEST_F(BallTest, StepsByItsSpeedUnderGravityAndNeverTurns) {
    Start(BallScene());
    GameObject& object = world.Object("Player");
    // A turn given from outside, so the final rotation of 0 shows that the ball resets it.
    object.SetRotation(33);
    ball().speedVector = {0.05f, 0.1f, 0.01f};
    ball().isGravityExistent = true;
    const double before = world.engine().time().fixedTime;
    world.RunFrames(6);  // five fixed steps of 0.02 s in 0.1 s
    // Rounded to the nearest whole number, because the quotient may land just under 5 and a plain
    // cast would make it 4.
    const int steps =
        static_cast<int>(std::lround((world.engine().time().fixedTime - before) / 0.02));
    // The positions below hold for five steps only, so another count stops the test here.
    ASSERT_EQ(steps, 5);
    // vy: 0.09, 0.08, 0.07, 0.06, 0.05 -> y = 0.35
    EXPECT_NEAR(object.Position().x, 0.25f, 1e-5f);
    // Gravity is taken off before each move. Moving first would add 0.10 down to 0.06 and end at
    // 0.40.
    EXPECT_NEAR(object.Position().y, 0.35f, 1e-5f);
    EXPECT_NEAR(object.Position().z, 0.05f, 1e-5f);
    EXPECT_EQ(object.Rotation(), 0.0f);
    EXPECT_NEAR(ball().speedVector.y, 0.05f, 1e-6f);
}

TEST_F(BallTest, RebondsFromAPlateOncePerTouch) {
    Start(BallScene(json::array({Plate("Plate", "PlatePerp", {0, -0.2}, 45)})));
    ball().speedVector = {0, -0.3f, 0};
    // Touching before launch: the rule still applies, the ball just does not move.
    world.RunFrames(3);
    EXPECT_EQ(ball().timesOfBounced, 1);
    // Straight down onto a 45 degree plate reflects to straight left, (-0.3, 0), and the length is
    // then set to the rebound speed of 0.25.
    EXPECT_NEAR(ball().speedVector.x, -0.25f, 1e-5f);
    EXPECT_NEAR(ball().speedVector.y, 0.0f, 1e-5f);
    EXPECT_EQ(world.Get<SoundSource>("Hit").playCount, 1);
}

TEST_F(BallTest, BumperTurnsTheBallBackAndDisappears) {
    Start(BallScene(json::array({Plate("Bumper", "PlatePerpendicular", {0.17, 0}, 90)})));
    ball().speedVector = {0.1f, -0.4f, 0};
    world.RunFrames(3);
    // The sideways speed only changes sign, while the vertical one becomes the rebound speed
    // whatever it was: -0.4 turns into 0.25. Neither a rebound nor a sound is counted.
    EXPECT_FLOAT_EQ(ball().speedVector.x, -0.1f);
    EXPECT_FLOAT_EQ(ball().speedVector.y, 0.25f);
    EXPECT_EQ(ball().timesOfBounced, 0);
    EXPECT_EQ(world.Get<SoundSource>("Hit").playCount, 0);
    EXPECT_EQ(world.engine().Find("Bumper"), nullptr) << "destroyed";
}

// --- what the ball meets in one step ----------------------------------------------------------

constexpr float kBallRadius = 0.15f;

struct Piece {
    Vec2 centre;
    Vec2 size;
    float degrees;
};

json PieceObject(const std::string& name, const Piece& piece) {
    return {{"name", name},
            {"tag", "PlatePerp"},
            {"position", {piece.centre.x, piece.centre.y}},
            {"rotation", piece.degrees},
            {"components", {{{"type", "BoxCollider"}, {"size", {piece.size.x, piece.size.y}}}}}};
}

float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

// A side the ball must keep: its centre at least its radius inside the face through point.
struct Side {
    Vec2 point;
    // Must have unit length, so that the dot product with it is a distance from the face.
    Vec2 inward;
};

struct MeetingCase {
    const char* what;
    std::vector<Piece> pieces;
    std::vector<Side> keep;
    Vec2 start;
    Vec2 into;  // the way to the meeting
    // GoogleTest finds this by argument-dependent lookup and prints the case's description instead
    // of its raw bytes.
    friend void PrintTo(const MeetingCase& c, std::ostream* out) { *out << c.what; }
};

// An upright wall at x = 1 and a floor at y = -1, 0.3 thick as the levels build them and too long
// for the ball to pass their ends in a test; plates as a drag lays them, 0.6 by 0.08.
const Piece kWall{{1, 0}, {60, 0.3f}, 90};
const Piece kFloor{{0, -1}, {60, 0.3f}, 0};
// The wall's centre line is at x = 1 and half its thickness is 0.15, so its face lies at 0.85.
const Side kInsideWall{{0.85f, 0}, {-1, 0}};
const Side kAboveFloor{{0, -0.85f}, {0, 1}};
const Vec2 kPlate{0.6f, 0.08f};
const float kHalfRoot2 = std::sqrt(0.5f);
// A slant rising at 60 degrees from the floor at x = 1, closing a wedge narrower than a right
// angle.
const Piece kSlant{{5.5f, 6.794f}, {20, 0.3f}, 60};
// The slant's centre moved by half its thickness along the unit normal of a 60 degree line, (-sin
// 60, cos 60), which gives a point on the face towards the ball.
const Side kLeftOfSlant{{5.5f - 0.15f * 0.8660254f, 6.794f + 0.15f * 0.5f}, {-0.8660254f, 0.5f}};

// The sides to keep belong to the walls and floors alone. Loose plates have none, as the ball may
// pass around their ends, and are covered by the check against each piece.
const MeetingCase kMeetings[] = {
    {"a plate against a wall", {kWall, {{0.8f, 0}, kPlate, 90}}, {kInsideWall}, {0.2f, 0}, {1, 0}},
    {"a plate across a wall's face",
     {kWall, {{0.85f, 0}, kPlate, 45}},
     {kInsideWall},
     {0.2f, 0},
     {1, 0}},
    {"a plate on a floor", {kFloor, {{0, -0.8f}, kPlate, 0}}, {kAboveFloor}, {0, -0.2f}, {0, -1}},
    {"a corner of wall and floor",
     {kWall, kFloor},
     {kInsideWall, kAboveFloor},
     {0.3f, -0.3f},
     {kHalfRoot2, -kHalfRoot2}},
    {"a plate across the corner",
     {kWall, kFloor, {{0.7f, -0.7f}, kPlate, 45}},
     {kInsideWall, kAboveFloor},
     {0.2f, -0.2f},
     {kHalfRoot2, -kHalfRoot2}},
    {"a wedge of floor and slant",
     {kFloor, kSlant},
     {kAboveFloor, kLeftOfSlant},
     {0.2f, -0.5f},
     {0.95f, -0.3f}},
    {"a floor as thin as a plate",
     {{{0, -1}, {60, 0.08f}, 0}},
     {{{0, -0.96f}, {0, 1}}},
     {0, -0.2f},
     {0, -1}},
};

using MeetingParam = std::tuple<MeetingCase, float, float>;  // the case, a turn, a speed

class MeetingTest : public BallTest, public ::testing::WithParamInterface<MeetingParam> {};

TEST_P(MeetingTest, TheBallStaysOnItsSideOfEverythingItMeets) {
    const auto& [c, turn, speed] = GetParam();
    json pieces = json::array();
    for (size_t i = 0; i < c.pieces.size(); ++i)
        pieces.push_back(PieceObject("Piece" + std::to_string(i), c.pieces[i]));
    // A level's own motion: gravity and rebound speed per step.
    Start(BallScene(pieces, 0.006f, 0.2f));
    world.Object("Player").SetPosition({c.start.x, c.start.y, 0});
    // Turns the case's direction anticlockwise for a positive angle: (1, 0) turned by 40 degrees
    // becomes about (0.77, 0.64).
    const float a = turn * (std::numbers::pi_v<float> / 180);
    const Vec2 way{c.into.x * std::cos(a) - c.into.y * std::sin(a),
                   c.into.x * std::sin(a) + c.into.y * std::cos(a)};
    // At 0.5 a step the ball covers more than its own diameter of 0.3 and far more than a plate's
    // 0.08, so a test of overlap at the end of a step alone could miss a piece entirely.
    ball().speedVector = {way.x * speed, way.y * speed, 0};
    ball().isGravityExistent = true;
    for (int frame = 0; frame < 45; ++frame) {
        // A frame of 1/60 s is shorter than a fixed step, so checking after each frame leaves no
        // step's end position unseen.
        world.RunFrames(1);
        const Vec2 at = world.Object("Player").Position().xy();
        for (const Side& side : c.keep)
            ASSERT_GE(Dot(at - side.point, side.inward), kBallRadius - 0.01f)
                << "crossed at frame " << frame << ", the ball at " << at.x << ", " << at.y;
        // The sides above catch a ball that has gone right through, which would be clear of the
        // box again; this catches one resting inside a piece, plates included. Both allow 0.01 of
        // overlap.
        for (size_t i = 0; i < c.pieces.size(); ++i)
            ASSERT_GE(DistanceOutsideBox(world.Get<BoxCollider>("Piece" + std::to_string(i)), at),
                      kBallRadius - 0.01f)
                << "inside a piece at frame " << frame << ", the ball at " << at.x << ", " << at.y;
    }
    // Without a rebound the checks above would pass for a ball that never reached anything.
    EXPECT_GE(ball().timesOfBounced, 1) << "the ball met nothing";
}

// Seven cases, five turns and three speeds make 105 runs.
INSTANTIATE_TEST_SUITE_P(AnglesAndSpeeds, MeetingTest,
                         ::testing::Combine(::testing::ValuesIn(kMeetings),
                                            ::testing::Values(-40.0f, -15.0f, 0.0f, 15.0f, 40.0f),
                                            ::testing::Values(0.2f, 0.35f, 0.5f)));

// One meeting in play keeps the rule: the reflection across the plate at the rebound speed, one
// rebound counted, one sound.
TEST_F(BallTest, MeetsAPlateInPlayByTheRebound) {
    // Zero gravity leaves the meeting as the only thing that can change the speed.
    Start(BallScene(json::array({Plate("Plate", "PlatePerp", {0, 0}, 0)}), 0));
    world.Object("Player").SetPosition({0, 0.5f, 0});
    ball().speedVector = {0.2f, -0.3f, 0};
    ball().isGravityExistent = true;
    world.RunFrames(6);
    // The length of the incoming speed (0.2, -0.3). Mirrored to (0.2, 0.3) and scaled to 0.25, it
    // becomes about (0.139, 0.208).
    const float root = std::sqrt(0.13f);
    EXPECT_NEAR(ball().speedVector.x, 0.25f * 0.2f / root, 1e-5f);
    EXPECT_NEAR(ball().speedVector.y, 0.25f * 0.3f / root, 1e-5f);
    EXPECT_EQ(ball().timesOfBounced, 1);
    EXPECT_EQ(world.Get<SoundSource>("Hit").playCount, 1);
    // The plate's top is at 0.04, so a ball that stayed above it has its centre at least one
    // radius higher.
    EXPECT_GE(world.Object("Player").Position().y, 0.04f + kBallRadius - 1e-4f);
}

// The launch comes after 0.1 s, the opening, 0.02 s, the settling and 0.6 s, each wait ending
// on the first frame that reaches it; the real time it takes scales with 1 / time scale.
double ExpectedLaunchScaledTime(float authoredScale, double scaledFrame) {
    // Rounds a wait up to whole frames. The small subtraction keeps an exact fit from costing
    // another frame: 0.1 s at 60 frames a second is 6 frames, not 7. A wait of 0.01 s costs one
    // frame at full speed and two at half speed, about 0.0167 s of scaled time either way.
    auto wait = [&](double seconds) {
        return std::ceil(seconds / scaledFrame - 1e-6) * scaledFrame;
    };
    double t = wait(0.1);
    // A float on purpose of the sum: whether repeated additions of 0.01 count as having reached
    // 0.14 depends on how they round, and each extra pass adds a wait.
    float scale = authoredScale;
    while (scale < 0.14) scale += 0.01f, t += wait(0.01);
    // The settling then shrinks the hole in steps of 0.008: from 0.14 it goes to 0.132 and 0.124,
    // which is two waits.
    t += wait(0.02);
    while (scale > 0.1292) scale -= 0.008f, t += wait(0.01);
    return t + wait(0.6);
}

class LauncherTest : public BallTest, public ::testing::WithParamInterface<float> {};

TEST_P(LauncherTest, LaunchesAfterItsScaledWaitsAndClosesToNothing) {
    const float timeScale = GetParam();
    json scene = BallScene(
        {{{"name", "StartHole"},
          {"position", {-2, 1}},
          {"scale", {0.1, 0.1, 0.1}},
          {"components",
           {{{"type", "StartHole"}, {"lrStartSpeed", 0.04}, {"playerReference", "@Player"}}}}}});
    world.WriteScene("Ball", scene);
    // Set before Start, whose first frame already advances scaled time and is counted in the
    // expected value.
    world.engine().time().timeScale = timeScale;
    world.Start("Ball");
    // Six scaled seconds whatever the scale, so at 0.5 this runs 12 real seconds; that leaves time
    // for the hole to close after the launch.
    world.RunSeconds(6 / timeScale);

    std::vector<json> launches;
    for (const json& event : world.events)
        if (event["event"] == "launch") launches.push_back(event);
    ASSERT_EQ(launches.size(), 1u) << "launched exactly once";
    const double frame = 1.0 / 60.0;
    // The sequence starts on the first frame, one frame after time began.
    const double expected = frame * timeScale + ExpectedLaunchScaledTime(0.1f, frame * timeScale);
    EXPECT_NEAR(launches[0]["scaledTime"].get<double>(), expected, 1e-6);
    // Trace times come in both clocks; at a scale of 0.5 the real one must be twice the scaled
    // one.
    EXPECT_NEAR(launches[0]["realTime"].get<double>(), expected / timeScale, 1e-6);

    EXPECT_EQ(world.Object("StartHole").LocalScale(), (Vec3{0, 0, 0}));
    EXPECT_TRUE(ball().isGravityExistent);
    EXPECT_FLOAT_EQ(world.Get<Sprite>("Player").color.a, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, LauncherTest, ::testing::Values(1.0f, 0.5f));

TEST_F(BallTest, LauncherGivesTheLaunchVelocityFromItsPlace) {
    Start(BallScene(
        {{{"name", "StartHole"},
          {"position", {-2, 1}},
          {"scale", {0.15, 0.15, 0.15}},
          {"components",
           {{{"type", "StartHole"}, {"lrStartSpeed", -0.04}, {"playerReference", "@Player"}}}}}}));
    // The first frame has already moved the ball from the origin to the hole, well before the
    // launch.
    EXPECT_EQ(world.Object("Player").Position(), (Vec3{-2, 1, 0}));
    world.RunFrames(60);  // launched by now: 0.1 + 0.02 + 3 x 0.01 (at 60 fps) + 0.6 < 1 s
    ASSERT_TRUE(ball().isGravityExistent);
    // The sign of lrStartSpeed carries through, so a negative value launches to the left.
    EXPECT_FLOAT_EQ(ball().speedVector.x, -0.04f);
}

}  // namespace
}  // namespace deflect
