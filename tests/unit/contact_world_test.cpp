/*
 * Drives a ContactWorld through small scenes and compares the events of each step, in order, with
 * a written list, then checks the shape tests beneath it and Box2D itself. The fixture holds one
 * world per test. A test adds colliders, changes their pose or enabled state or removes them, and
 * calls Step, which weighs the overlaps it finds against those of the step before. Expected lists
 * rest on ids in the order of the Add calls, so swapping two Add calls can change the right
 * answer. The last suites use no ContactWorld and pin down Box2D behaviour directly.
 */
#include "platform/physics/contact_world.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "platform/physics/collider_shape.h"
#include "platform/physics/shape_overlap.h"

namespace deflect {
namespace {

using Type = ContactEventType;

// Width and height are full extents, centred on the pose: Box(1, 1) at the origin reaches from
// -0.5 to 0.5 on both axes. Box2D's own SetAsBox, used further down, takes half of that.
ShapeDesc Box(float width, float height) {
    return {ShapeKind::Box, {}, {width, height}};
}
// The fields are filled by position, so this helper and its neighbours depend on the order in
// which ShapeDesc declares its members.
ShapeDesc Circle(float radius) {
    return {ShapeKind::Circle, {}, {}, radius};
}
ShapeDesc Polygon(std::vector<Vec2> points) {
    return {ShapeKind::Polygon, {}, {}, 0, std::move(points)};
}
// The angle is in degrees: the pose cases below use 45 to lay a long box along the diagonal.
Pose At(float x, float y, float angle = 0, Vec2 scale = {1, 1}) {
    return {{x, y}, angle, scale};
}

// In this helper and the next three, the first id is the collider that moves. If both move, the
// pair is reported once with the lower id first, as the BothMove case shows.
ContactEvent Begin(ColliderId a, ColliderId b) {
    return {Type::ContactBegin, a, b};
}
ContactEvent Enter(ColliderId a, ColliderId b) {
    return {Type::TriggerEnter, a, b};
}
ContactEvent Stay(ColliderId a, ColliderId b) {
    return {Type::TriggerStay, a, b};
}
ContactEvent Exit(ColliderId a, ColliderId b) {
    return {Type::TriggerExit, a, b};
}

// Turns events into text such as "enter(1,2) stay(1,2) " so that a failed comparison prints
// readable lists. Order and repeats survive, so both count in a comparison. An empty list becomes
// "nothing", which keeps a step without events visible in the message.
std::string Describe(const std::vector<ContactEvent>& events) {
    // Indexed by the numeric value of ContactEventType, so a reordered or longer enum needs the
    // same change here.
    static const char* kNames[] = {"begin", "enter", "stay", "exit"};
    std::string text;
    for (const ContactEvent& e : events) {
        text += std::string(kNames[static_cast<int>(e.type)]) + "(" + std::to_string(e.a) + "," +
                std::to_string(e.b) + ") ";
    }
    return text.empty() ? "nothing" : text;
}

class ContactWorldTest : public ::testing::Test {
protected:
    std::vector<ContactEvent> Step() {
        // A new vector for each call keeps the events of earlier steps out of the comparison.
        std::vector<ContactEvent> out;
        world.Step(out);
        return out;
    }
    // A unit ball (radius 0.5) that the test moves, like the game moves its ball.
    ColliderId AddBall(float x, float y = 0) {
        // The two flags are trigger and moving, in that order: a ball is a solid that moves, a
        // zone passes true and false.
        return world.Add(Circle(0.5f), At(x, y), false, true);
    }

    ContactWorld world;
};

// A macro, so that a failure points at the calling line and more text can be streamed after it.
// With no events listed it expects a silent step. The first argument is evaluated once, so passing
// Step() advances the world by one step only.
#define EXPECT_EVENTS(actual, ...) \
    EXPECT_EQ(Describe(actual), Describe(std::vector<ContactEvent>{__VA_ARGS__}))

// A ball travelling along x past a 1x1 box or zone at the origin; each step's events.
struct PathStep {
    float ballX;
    bool touching;
};
constexpr PathStep kPastTheBox[] = {
    {-3.0f, false}, {-1.0f, true}, {-0.8f, true}, {-0.8f, true}, {0.0f, true},
    {2.0f, false},  {2.0f, false}, {0.9f, true},  {0.9f, true},  {5.0f, false},
};

// A solid pair speaks only on the step where touching starts. Staying in contact and separating
// are both silent, so separation can be seen only through the next begin.
TEST_F(ContactWorldTest, SolidBeginsOncePerTouchAndAgainAfterSeparating) {
    const ColliderId ball = AddBall(kPastTheBox[0].ballX);
    const ColliderId wall = world.Add(Box(1, 1), At(0, 0), false, false);
    bool wasTouching = false;
    int begins = 0;
    for (const PathStep& step : kPastTheBox) {
        world.SetPose(ball, At(step.ballX, 0));
        const auto events = Step();
        if (step.touching && !wasTouching) {
            EXPECT_EVENTS(events, Begin(ball, wall)) << "ball at " << step.ballX;
            ++begins;
        } else {
            EXPECT_EVENTS(events) << "ball at " << step.ballX;
        }
        wasTouching = step.touching;
    }
    // The touches start at -1.0 and at 0.9. This count also guards the table: without a second
    // approach the test would no longer cover a renewed touch.
    EXPECT_EQ(begins, 2);
}

// The entering step gives Enter and Stay together, and the leaving step gives Exit without a Stay.
// A game that acts on Stay therefore acts on the first overlapping step too.
TEST_F(ContactWorldTest, TriggerEntersStaysEveryOverlappingStepAndExits) {
    const ColliderId ball = AddBall(kPastTheBox[0].ballX);
    const ColliderId zone = world.Add(Box(1, 1), At(0, 0), true, false);
    bool wasInside = false;
    int stays = 0, overlappingSteps = 0;
    for (const PathStep& step : kPastTheBox) {
        world.SetPose(ball, At(step.ballX, 0));
        const auto events = Step();
        if (step.touching && !wasInside) {
            EXPECT_EVENTS(events, Enter(ball, zone), Stay(ball, zone)) << "ball at " << step.ballX;
        } else if (step.touching) {
            EXPECT_EVENTS(events, Stay(ball, zone)) << "ball at " << step.ballX;
        } else if (wasInside) {
            EXPECT_EVENTS(events, Exit(ball, zone)) << "ball at " << step.ballX;
        } else {
            EXPECT_EVENTS(events) << "ball at " << step.ballX;
        }
        for (const ContactEvent& e : events) stays += e.type == Type::TriggerStay;
        overlappingSteps += step.touching;
        wasInside = step.touching;
    }
    // The rows at -1.0, -0.8, -0.8, 0.0, 0.9 and 0.9 overlap, so one Stay is due for each of these
    // six.
    EXPECT_EQ(overlappingSteps, 6);
    EXPECT_EQ(stays, overlappingSteps);
}

// How far apart edges may be and still count: solids get a small tolerance, triggers none,
// and polygons carry no Box2D skin.
struct GapCase {
    const char* name;
    ShapeDesc other;
    float gap;
    bool solidTouches;
    bool triggerOverlaps;
    // Last, with a default, so that most cases can leave it out and use the ball.
    ShapeDesc mover = Circle(0.5f);
    // GoogleTest finds this by argument type and prints the case name in messages, in place of the
    // raw bytes of the struct.
    friend void PrintTo(const GapCase& c, std::ostream* os) { *os << c.name; }
};

class GapTest : public ContactWorldTest, public ::testing::WithParamInterface<GapCase> {};

TEST_P(GapTest, CountsAsTouchingOnlyWithinItsTolerance) {
    const GapCase& c = GetParam();
    // The other shape's right edge sits at x = 0.5, the mover's left edge at 0.5 + gap.
    const ColliderId ball = world.Add(c.mover, At(1.0f + c.gap, 0), false, true);
    // The solid and the zone share one place, so a single step measures both rules at the same
    // gap. Neither moves, so they report nothing about each other.
    const ColliderId solid = world.Add(c.other, At(0, 0), false, false);
    const ColliderId zone = world.Add(c.other, At(0, 0), true, false);
    std::vector<ContactEvent> expected;
    // The solid was added before the zone and has the lower id, so its event comes first.
    if (c.solidTouches) expected.push_back(Begin(ball, solid));
    if (c.triggerOverlaps) expected.insert(expected.end(), {Enter(ball, zone), Stay(ball, zone)});
    EXPECT_EQ(Describe(Step()), Describe(expected));
}

// Its upright side lies at x = 0.5, just like the right side of Box(1, 1), so the gap means the
// same for both shapes.
const std::vector<Vec2> kRightTriangle = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}};

// The gaps bracket the solid tolerance: 0.003 still counts and 0.008 does not, while a zone
// refuses both and accepts exactly 0. The 0.008 cases would touch if polygons kept Box2D's skin.
// The function at the end turns case names into test names, so they must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Gaps, GapTest,
    ::testing::Values(GapCase{"BoxOverlapping", Box(1, 1), -0.1f, true, true},
                      GapCase{"BoxEdgeOnEdge", Box(1, 1), 0.0f, true, true},
                      GapCase{"BoxWithinTolerance", Box(1, 1), 0.003f, true, false},
                      GapCase{"BoxInsideSkinBox2dWouldAdd", Box(1, 1), 0.008f, false, false},
                      GapCase{"BoxApart", Box(1, 1), 0.1f, false, false},
                      GapCase{"CircleEdgeOnEdge", Circle(0.5f), 0.0f, true, true},
                      GapCase{"CircleApart", Circle(0.5f), 0.008f, false, false},
                      GapCase{"TriangleOverlapping", Polygon(kRightTriangle), -0.1f, true, true},
                      GapCase{"TriangleInsideSkin", Polygon(kRightTriangle), 0.008f, false, false},
                      GapCase{"BoxOnBoxOverlapping", Box(1, 1), -0.1f, true, true, Box(1, 1)},
                      GapCase{"BoxOnBoxWithinTolerance", Box(1, 1), 0.003f, true, false, Box(1, 1)},
                      GapCase{"BoxOnTriangleInsideSkin", Polygon(kRightTriangle), 0.008f, false,
                              false, Box(1, 1)}),
    [](const auto& info) { return std::string(info.param.name); });

// Ids count up from 1 in a fresh world: a circle (1), a box overlapping it (2), and a zone
// over both (3).
struct MoverCase {
    const char* name;
    bool circleMoves;
    bool boxMoves;
    std::vector<ContactEvent> expected;
    friend void PrintTo(const MoverCase& c, std::ostream* os) { *os << c.name; }
};

class MoverTest : public ContactWorldTest, public ::testing::WithParamInterface<MoverCase> {};

// The zone never moves here, so whether it reports depends on the other two. In BoxMoves the box
// has the higher id but still comes first in its pair with the circle, because being the mover
// outranks id order.
TEST_P(MoverTest, OnlyPairsWithAMovingColliderReport) {
    const MoverCase& c = GetParam();
    // The expected lists in the table are written with literal ids, so the test stops here if the
    // numbering differs.
    ASSERT_EQ(world.Add(Circle(1), At(0, 0), false, c.circleMoves), 1u);
    ASSERT_EQ(world.Add(Box(1, 1), At(0.5f, 0), false, c.boxMoves), 2u);
    ASSERT_EQ(world.Add(Box(3, 3), At(0, 0), true, false), 3u);
    EXPECT_EQ(Describe(Step()), Describe(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Movers, MoverTest,
    ::testing::Values(MoverCase{"NeitherMoves", false, false, {}},
                      MoverCase{"CircleMoves", true, false, {Begin(1, 2), Enter(1, 3), Stay(1, 3)}},
                      MoverCase{"BoxMoves", false, true, {Begin(2, 1), Enter(2, 3), Stay(2, 3)}},
                      MoverCase{"BothMove",
                                true,
                                true,
                                {Begin(1, 2), Enter(1, 3), Stay(1, 3), Enter(2, 3), Stay(2, 3)}}),
    [](const auto& info) { return std::string(info.param.name); });

// Disabling acts like moving away: a trigger pair ends with one Exit, a solid pair ends silently,
// and enabling starts both anew. The zone was added before the wall, so its events come first.
TEST_F(ContactWorldTest, DisablingExitsOnceAndEnablingEntersAgain) {
    const ColliderId ball = AddBall(0);
    const ColliderId zone = world.Add(Box(2, 2), At(0, 0), true, false);
    const ColliderId wall = world.Add(Box(2, 2), At(0.5f, 0), false, false);
    EXPECT_EVENTS(Step(), Enter(ball, zone), Stay(ball, zone), Begin(ball, wall));

    world.SetEnabled(zone, false);
    world.SetEnabled(wall, false);
    EXPECT_EVENTS(Step(), Exit(ball, zone));
    EXPECT_EVENTS(Step());

    world.SetEnabled(zone, true);
    world.SetEnabled(wall, true);
    EXPECT_EVENTS(Step(), Enter(ball, zone), Stay(ball, zone), Begin(ball, wall));

    // Off and on again between two steps: the steps never saw a gap.
    world.SetEnabled(zone, false);
    world.SetEnabled(zone, true);
    // The wall stayed enabled and in contact the whole time, so it adds no second begin.
    EXPECT_EVENTS(Step(), Stay(ball, zone));
}

TEST_F(ContactWorldTest, DisabledMoverTouchesNothing) {
    const ColliderId ball = AddBall(0);
    const ColliderId zone = world.Add(Box(2, 2), At(0, 0), true, false);
    EXPECT_EVENTS(Step(), Enter(ball, zone), Stay(ball, zone));
    world.SetEnabled(ball, false);
    EXPECT_EVENTS(Step(), Exit(ball, zone));
    // A new pose must not bring a disabled collider back, even though this one lies inside the
    // zone.
    world.SetPose(ball, At(0.1f, 0));
    EXPECT_EVENTS(Step());
}

// However a zone comes to lie over a ball at rest, the next step reports it.
enum class Arrival { Added, Enabled, Moved, Grown };

class ArrivalTest : public ContactWorldTest, public ::testing::WithParamInterface<Arrival> {};

// The ball never gets a new pose, so a world that looked only at colliders that had just moved
// would miss every one of these arrivals.
TEST_P(ArrivalTest, ZoneArrivingOverRestingBallEnters) {
    const ColliderId ball = AddBall(0);
    ColliderId zone = kNoCollider;
    if (GetParam() != Arrival::Added) {
        // Moved starts out of reach at x = 10, Grown starts in place at scale 0, and Enabled
        // starts in place at full size but is switched off before the first step.
        const Pose away = GetParam() == Arrival::Moved ? At(10, 0) : At(0, 0);
        const Pose shrunk = GetParam() == Arrival::Grown ? At(0, 0, 0, {0, 0}) : away;
        zone = world.Add(Box(2, 2), shrunk, true, false);
        if (GetParam() == Arrival::Enabled) world.SetEnabled(zone, false);
        // Two silent steps let the scene settle, so the later Enter can come only from the change
        // made in the switch.
        EXPECT_EVENTS(Step());
        EXPECT_EVENTS(Step());
    }
    switch (GetParam()) {
        case Arrival::Added:
            zone = world.Add(Box(2, 2), At(0, 0), true, false);
            break;
        case Arrival::Enabled:
            world.SetEnabled(zone, true);
            break;
        case Arrival::Moved:
            world.SetPose(zone, At(0.3f, 0.2f));
            break;
        case Arrival::Grown:
            // At defaults to scale 1, so this pose restores the full 2 x 2 size.
            world.SetPose(zone, At(0, 0));
            break;
    }
    EXPECT_EVENTS(Step(), Enter(ball, zone), Stay(ball, zone));
}

INSTANTIATE_TEST_SUITE_P(Ways, ArrivalTest,
                         ::testing::Values(Arrival::Added, Arrival::Enabled, Arrival::Moved,
                                           Arrival::Grown));

// A tiny probe ball against a 4 x 0.5 box at the origin.
struct PoseCase {
    const char* name;
    Pose box;
    Vec2 probe;
    bool overlaps;
    friend void PrintTo(const PoseCase& c, std::ostream* os) { *os << c.name; }
};

class ShapePoseTest : public ContactWorldTest, public ::testing::WithParamInterface<PoseCase> {};

// A single step with a tiny probe tells whether a given point is covered. The box reaches 2 along
// its length and 0.25 across, and the probe adds 0.05 to either.
TEST_P(ShapePoseTest, WorldShapeFollowsScaleThenRotationThenPosition) {
    const PoseCase& c = GetParam();
    const ColliderId probe = world.Add(Circle(0.05f), At(c.probe.x, c.probe.y), false, true);
    const ColliderId box = world.Add(Box(4, 0.5f), c.box, true, false);
    const auto events = Step();
    if (c.overlaps) {
        EXPECT_EVENTS(events, Enter(probe, box), Stay(probe, box));
    } else {
        EXPECT_EVENTS(events);
    }
}

// In ScaledThenRotated the length doubles to a reach of 4 and then turns upright, so it covers (0,
// 3.5). Rotating first would stretch the thin side and leave the upright reach at 2, a miss. In
// RotatedLeavesItsOldLength the probe is 1.5 * sin 45, about 1.06, from the long axis, far beyond
// 0.3. ScaledThinner leaves a half-height of 0.05, which with the probe's 0.05 falls short of 0.2.
INSTANTIATE_TEST_SUITE_P(
    Poses, ShapePoseTest,
    ::testing::Values(PoseCase{"UnrotatedAlongItsLength", At(0, 0), {1.5f, 0}, true},
                      PoseCase{"UnrotatedMissesTheDiagonal", At(0, 0), {1, 1}, false},
                      PoseCase{"RotatedCoversTheDiagonal", At(0, 0, 45), {1, 1}, true},
                      PoseCase{"RotatedLeavesItsOldLength", At(0, 0, 45), {1.5f, 0}, false},
                      PoseCase{"RotatedAndMoved", At(5, 5, 90), {5, 6.8f}, true},
                      PoseCase{"ScaledLonger", At(0, 0, 0, {2, 1}), {3.5f, 0}, true},
                      PoseCase{"NegativeScaleIsMagnitude", At(0, 0, 0, {-2, -1}), {3.5f, 0}, true},
                      PoseCase{"ScaledThenRotated", At(0, 0, 90, {2, 1}), {0, 3.5f}, true},
                      PoseCase{"ScaledThinner", At(0, 0, 0, {1, 0.2f}), {0, 0.2f}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A circle can't become an ellipse, so under uneven scale it grows by the larger factor, while its
// offset is scaled separately on each axis.
TEST_F(ContactWorldTest, CircleScalesByItsLargerAxisAndOffsetsScaleToo) {
    const ColliderId probe = world.Add(Circle(0.05f), At(0, 1.8f), false, true);
    ShapeDesc offsetCircle = Circle(0.5f);
    offsetCircle.offset = {0, 0.5f};
    const ColliderId wide = world.Add(offsetCircle, At(0, 0, 0, {3, 1}), true, false);
    const ColliderId tall = world.Add(offsetCircle, At(0, 0, 0, {1, 3}), true, false);
    // The wide circle is radius 1.5 about (0, 0.5); the tall one radius 1.5 about (0, 1.5).
    EXPECT_EVENTS(Step(), Enter(probe, wide), Stay(probe, wide), Enter(probe, tall),
                  Stay(probe, tall));
    // The wide circle ends at y = 2.0 and the tall one at 3.0. At 1.8 the probe was inside both;
    // at 2.9 only the tall one still holds it.
    world.SetPose(probe, At(0, 2.9f));
    EXPECT_EVENTS(Step(), Exit(probe, wide), Stay(probe, tall));
}

// Shrunk to nothing or collapsed to a line, a shape must neither crash Box2D nor become the
// unit box Box2D falls back to.
struct EmptyCase {
    const char* name;
    ShapeDesc shape;
    Vec2 scale;
    friend void PrintTo(const EmptyCase& c, std::ostream* os) { *os << c.name; }
};

class EmptyShapeTest : public ContactWorldTest, public ::testing::WithParamInterface<EmptyCase> {};

TEST_P(EmptyShapeTest, TouchesNothingAndRecoversWhenRegrown) {
    const EmptyCase& c = GetParam();
    const ColliderId ball = AddBall(0.9f);
    const ColliderId hole = world.Add(c.shape, At(0, 0, 0, c.scale), true, false);
    const ColliderId shrunkBall = world.Add(Circle(0.5f), At(0, 0, 0, {0, 0}), false, true);
    EXPECT_EVENTS(Step());
    // A changed angle gives the world a new pose to apply, and the shape must stay empty through
    // that as well.
    world.SetPose(hole, At(0, 0, 10, c.scale));
    EXPECT_EVENTS(Step());
    // Only shapes emptied by scale 0 on both axes are regrown. For the others the two silent steps
    // are the whole test.
    if (c.scale == Vec2{0, 0}) {
        world.SetPose(hole, At(0, 0));
        EXPECT_EVENTS(Step(), Enter(ball, hole), Stay(ball, hole));
        // The emptied mover recovers too. Its centre is 0.9 from the ball's and the radii add up
        // to 1.0, so a solid contact begins beside the zone's Enter.
        world.SetPose(shrunkBall, At(0, 0));
        EXPECT_EVENTS(Step(), Stay(ball, hole), Begin(ball, shrunkBall), Enter(shrunkBall, hole),
                      Stay(shrunkBall, hole));
    }
}

// The last four cases are empty because of their points, not their scale: on one line, all alike,
// two only, or nine, one more than the eight vertices a Box2D polygon holds by default.
INSTANTIATE_TEST_SUITE_P(
    Shapes, EmptyShapeTest,
    ::testing::Values(
        EmptyCase{"BoxAtScaleZero", Box(1, 1), {0, 0}},
        EmptyCase{"BoxFlattened", Box(1, 1), {1, 0}},
        EmptyCase{"CircleAtScaleZero", Circle(0.5f), {0, 0}},
        EmptyCase{"TriangleAtScaleZero", Polygon(kRightTriangle), {0, 0}},
        EmptyCase{"TriangleFlattened", Polygon(kRightTriangle), {0, 1}},
        EmptyCase{"CollinearPoints", Polygon({{-1, 0}, {0, 0}, {1, 0}}), {1, 1}},
        EmptyCase{"RepeatedPoint", Polygon({{0, 0}, {0, 0}, {0, 0}}), {1, 1}},
        EmptyCase{"TooFewPoints", Polygon({{0, 0}, {1, 0}}), {1, 1}},
        EmptyCase{
            "TooManyPoints",
            Polygon(
                {{0, 0}, {1, 0}, {2, 1}, {2, 2}, {1, 3}, {0, 3}, {-1, 2}, {-1, 1}, {-0.5f, 0.2f}}),
            {1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactWorldTest, NonConvexPointsUseTheirHull) {
    // The probe sits at y = 0.2, below the notch at 0.5 and above the base at 0. It lies outside
    // the drawn outline but inside the hull.
    const ColliderId probe = world.Add(Circle(0.05f), At(0, 0.2f), false, true);
    // An arrowhead whose notch down to (0, 0.5) the hull fills in.
    const ColliderId arrow =
        world.Add(Polygon({{-1, 0}, {0, 0.5f}, {1, 0}, {0, 1}}), At(0, 0), true, false);
    EXPECT_EVENTS(Step(), Enter(probe, arrow), Stay(probe, arrow));
}

// Removal differs from disabling: the zone's pair vanishes without an Exit. Code that keeps its
// own list of overlaps must clean up by itself when it removes a collider.
TEST_F(ContactWorldTest, RemovingEndsPairsWithoutEvents) {
    const ColliderId ball = AddBall(0);
    const ColliderId zone = world.Add(Box(2, 2), At(0, 0), true, false);
    const ColliderId other = world.Add(Box(2, 2), At(0, 0), true, false);
    const ColliderId wall = world.Add(Box(2, 2), At(0.5f, 0), false, false);
    EXPECT_EVENTS(Step(), Enter(ball, zone), Stay(ball, zone), Enter(ball, other),
                  Stay(ball, other), Begin(ball, wall));
    world.Remove(zone);
    world.Remove(wall);
    EXPECT_EVENTS(Step(), Stay(ball, other));
    // Removing the mover also ends the Stay events of the zone that remains, again without an
    // Exit.
    world.Remove(ball);
    EXPECT_EVENTS(Step());
    // A removed id stays dead: later calls on it do nothing, and fresh ids are new.
    world.SetEnabled(ball, true);
    world.SetPose(zone, At(0, 0));
    // Reusing the old id would let a stale handle, such as the one used just above, control the
    // new ball.
    const ColliderId again = AddBall(0);
    EXPECT_NE(again, ball);
    EXPECT_EVENTS(Step(), Enter(again, other), Stay(again, other));
}

// Zones and balls are added in turn so that id order and role order differ. The pair of balls
// appears once, under ballA, and the zone with the lowest id is never listed first in a pair.
TEST_F(ContactWorldTest, EventsAreOrderedByMoverThenOther) {
    const ColliderId zoneA = world.Add(Box(9, 9), At(0, 0), true, false);
    const ColliderId ballA = AddBall(0);
    const ColliderId zoneB = world.Add(Box(9, 9), At(0, 0), true, false);
    const ColliderId ballB = AddBall(0.2f);
    EXPECT_EVENTS(Step(), Enter(ballA, zoneA), Stay(ballA, zoneA), Enter(ballA, zoneB),
                  Stay(ballA, zoneB), Begin(ballA, ballB), Enter(ballB, zoneA), Stay(ballB, zoneA),
                  Enter(ballB, zoneB), Stay(ballB, zoneB));
    // The exits of ballA come before the stays of ballB: the mover decides the order before the
    // kind of event does. The parted balls say nothing.
    world.SetPose(ballA, At(20, 0));
    EXPECT_EVENTS(Step(), Exit(ballA, zoneA), Exit(ballA, zoneB), Stay(ballB, zoneA),
                  Stay(ballB, zoneB));
}

// The spoke is not marked as moving, yet new poses still apply to it. The pair reports because the
// resting probe is the mover.
TEST_F(ContactWorldTest, RotatingColliderIsFollowedEveryStep) {
    const ColliderId probe = world.Add(Circle(0.05f), At(1.5f, 0), false, true);
    const ColliderId spoke = world.Add(Box(4, 0.5f), At(0, 0), false, false);
    std::vector<int> beginSteps;
    for (int step = 0; step < 36; ++step) {
        // Steps 0 and 1 touch at 0 and 10 degrees, steps 17 to 19 at 170 to 190, and step 35 at
        // 350. Each group gives one begin, on its first step.
        world.SetPose(spoke, At(0, 0, 10.0f * step));
        for (const ContactEvent& e : Step()) {
            EXPECT_EQ(e, Begin(probe, spoke));
            beginSteps.push_back(step);
        }
    }
    // Half-widths 0.25 + 0.05 at radius 1.5 touch within about 11.7 degrees of either end.
    EXPECT_EQ(beginSteps, (std::vector<int>{0, 17, 35}));
}

// The closed-form circle tests must agree with Box2D's general distance query, for every
// pairing of shape kinds, rotated and offset.
TEST(ShapesTouchTest, AgreesWithBox2dDistance) {
    ShapeDesc offsetCircle = Circle(0.3f);
    offsetCircle.offset = {0.2f, -0.1f};
    const ShapeDesc descs[] = {Box(1.2f, 0.8f), Polygon(kRightTriangle), Circle(0.5f),
                               offsetCircle};
    std::vector<ColliderShape> shapes(std::size(descs));
    // Every shape has to build, since the trials below call Get on all of them. The vector keeps
    // its size from here on, so the references taken in the loop stay valid.
    for (size_t i = 0; i < shapes.size(); ++i) ASSERT_TRUE(shapes[i].Build(descs[i], {1, 1}));

    // A fixed seed makes repeated runs of one build draw the same trials, so a failing trial
    // number can be found again.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-1.5f, 1.5f), angle(0, 2 * b2_pi);
    std::uniform_int_distribution<size_t> pick(0, shapes.size() - 1);
    int touching = 0, apart = 0;
    for (int trial = 0; trial < 4000; ++trial) {
        const b2Shape& a = shapes[pick(random)].Get();
        const b2Shape& b = shapes[pick(random)].Get();
        const b2Transform xa(b2Vec2(coordinate(random), coordinate(random)), b2Rot(angle(random)));
        const b2Transform xb(b2Vec2(coordinate(random), coordinate(random)), b2Rot(angle(random)));
        b2DistanceInput input;
        input.proxyA.Set(&a, 0);
        input.proxyB.Set(&b, 0);
        input.transformA = xa;
        input.transformB = xb;
        // Measures from the rims of circles. Without it the query would work from their centres
        // and ignore the radius.
        input.useRadii = true;
        b2SimplexCache cache;
        // b2Distance reads the cache as a starting guess, so a count of 0 is needed to mark it as
        // empty.
        cache.count = 0;
        b2DistanceOutput output;
        b2Distance(&output, &cache, &input);
        // The second slack lies between the 0.003 gap that a solid still accepts and the 0.008 gap
        // that it refuses.
        for (const float slack : {0.0f, 0.005f}) {
            if (std::fabs(output.distance - slack) < 1e-4f) continue;
            const bool expected = output.distance <= slack;
            EXPECT_EQ(ShapesTouch(a, xa, b, xb, slack), expected)
                << "trial " << trial << " distance " << output.distance << " slack " << slack;
            (expected ? touching : apart) += 1;
        }
    }
    // These floors keep the comparison meaningful: if changed ranges or shapes put nearly all
    // trials on one side, the test would fail instead of passing on one answer.
    EXPECT_GT(touching, 500);
    EXPECT_GT(apart, 500);
}

// What the module and its benchmark rely on from Box2D 2.4; see docs/physics.md.
struct Listener : b2ContactListener {
    void BeginContact(b2Contact*) override { ++begins; }
    int begins = 0;
};

struct WorldCase {
    const char* name;
    b2BodyType ballType;
    bool allowSleep;
    int idleSteps;  // before the ball is moved onto the box with SetTransform
    int begins;
    friend void PrintTo(const WorldCase& c, std::ostream* os) { *os << c.name; }
};

class Box2dWorldTest : public ::testing::TestWithParam<WorldCase> {};

// The ball starts at x = 10, far from the box, and is placed onto it by SetTransform. Whether the
// following step reports a contact depends on body type and sleep, not on the geometry, which is
// the same in all cases.
TEST_P(Box2dWorldTest, SensorBallMovedBySetTransformReports) {
    const WorldCase& c = GetParam();
    b2World world(b2Vec2(0, 0));
    Listener listener;
    world.SetContactListener(&listener);
    world.SetAllowSleeping(c.allowSleep);
    b2PolygonShape box;
    box.SetAsBox(1, 1);
    b2BodyDef groundDef;
    world.CreateBody(&groundDef)->CreateFixture(&box, 0);
    b2BodyDef ballDef;
    ballDef.type = c.ballType;
    ballDef.position.Set(10, 0);
    b2Body* ball = world.CreateBody(&ballDef);
    b2CircleShape circle;
    circle.m_radius = 0.5f;
    b2FixtureDef sensor;
    sensor.shape = &circle;
    sensor.isSensor = true;
    ball->CreateFixture(&sensor);
    for (int i = 0; i < c.idleSteps; ++i) world.Step(1 / 60.0f, 8, 3);
    // SetTransform does not wake a sleeping body, and Box2D skips contacts in which neither body
    // is awake and non-static.
    ball->SetTransform(b2Vec2(0, 0), 0);
    world.Step(1 / 60.0f, 8, 3);
    EXPECT_EQ(listener.begins, c.begins);
}

// Box2D puts a body to sleep after half a second at rest. Ten steps of 1/60 s are about 0.17 s, so
// the ball is still awake; forty are about 0.67 s, so it sleeps unless sleeping is off. A
// kinematic body never collides with a static one, because Box2D requires at least one dynamic
// body in a pair.
INSTANTIATE_TEST_SUITE_P(
    Box2d, Box2dWorldTest,
    ::testing::Values(WorldCase{"DynamicAwake", b2_dynamicBody, true, 10, 1},
                      WorldCase{"KinematicNeverAgainstStatic", b2_kinematicBody, false, 0, 0},
                      WorldCase{"DynamicAsleepAfterHalfASecond", b2_dynamicBody, true, 40, 0},
                      WorldCase{"DynamicWithSleepOff", b2_dynamicBody, false, 40, 1}),
    [](const auto& info) { return std::string(info.param.name); });

struct OverlapCase {
    const char* name;
    float skin;  // m_radius of both boxes
    float gap;
    bool overlaps;
    friend void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.name; }
};

class Box2dOverlapTest : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(Box2dOverlapTest, TestOverlapCountsTheSkin) {
    const OverlapCase& c = GetParam();
    b2PolygonShape left, right;
    left.SetAsBox(0.5f, 0.5f);
    right.SetAsBox(0.5f, 0.5f);
    // SetAsBox leaves the default skin in place, so a shape without one needs its radius set by
    // hand afterwards, as the next line does.
    EXPECT_FLOAT_EQ(left.m_radius, b2_polygonRadius);
    left.m_radius = right.m_radius = c.skin;
    // Both boxes are 1 wide, so centres 1 + gap apart leave exactly the gap between their edges.
    const b2Transform at0(b2Vec2(0, 0), b2Rot(0)), atGap(b2Vec2(1 + c.gap, 0), b2Rot(0));
    EXPECT_EQ(b2TestOverlap(&left, 0, &right, 0, at0, atGap), c.overlaps);
}

INSTANTIATE_TEST_SUITE_P(
    Box2d, Box2dOverlapTest,
    ::testing::Values(OverlapCase{"SkinnedWithinBothSkins", b2_polygonRadius, 0.019f, true},
                      OverlapCase{"SkinnedPastBothSkins", b2_polygonRadius, 0.021f, false},
                      OverlapCase{"BareEdgeOnEdge", 0, 0, true},
                      OverlapCase{"BareWithinTenEpsilon", 0, 1e-6f, true},
                      OverlapCase{"BareApart", 0, 1e-5f, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace deflect
