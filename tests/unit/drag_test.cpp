/*
 * Plays pointer gestures over a full-screen input surface and checks where the ball's plates land,
 * how the markers and preview follow, and how a laid plate fades and parks. Events are queued one
 * a frame; the surface passes press, move and release to the Player, which places a plate relative
 * to the ball on release. BlockDurations then fades that plate in fixed steps of scaled time. The
 * fixture's frame length therefore decides how far a fade gets during a gesture, and the fade
 * tests change it to make one frame equal one step.
 */
#include <gtest/gtest.h>

#include "game/ball/block_durations.h"
#include "game/ball/player.h"
#include "platform/graphics/line_renderer.h"
#include "platform/graphics/sprite.h"
#include "platform/ui/image.h"
#include "tests/support/test_world.h"

namespace deflect {
namespace {
using nlohmann::json;

json Plate(const char* name) {
    return {{"name", name},
            {"tag", "PlatePerp"},
            {"position", {-4, 3}},
            {"components",
             {{{"type", "Sprite"}, {"shape", "roundedBox"}, {"size", {0.6, 0.08}}},
              {{"type", "BoxCollider"}, {"size", {0.6, 0.08}}},
              {{"type", "BlockDurations"}}}}};
}

// raycastTarget is off so that a marker lying over the input surface does not take the pointer
// from it. This matters because the markers start at (640, 360), exactly where the Drag calls
// press.
json Marker(const char* name) {
    return {{"name", name},
            {"position", {640, 360}},
            {"components",
             {{{"type", "UiRect"}, {"size", {36, 36}}},
              {{"type", "Image"}, {"color", {1, 1, 1, 1}}, {"raycastTarget", false}}}}};
}

// A resting ball at (1, 2), the two plates, the markers, the preview and a full-screen input
// surface bound to the drag operations.
json DragScene() {
    json touchLine = Marker("TouchLine");
    touchLine["components"].push_back({{"type", "LineRenderer"}});
    touchLine["components"].push_back({{"type", "TouchPoints"}});
    // Names after @ refer to other objects of the scene, and the pointer events also name the
    // Player operation to call, so renaming an object here means changing its references. The ball
    // stands away from the origin so that a plate placed relative to the origin would fail.
    return {{"objects",
             {{{"name", "Player"},
               {"tag", "Players"},
               {"position", {1, 2}},
               {"components",
                {{{"type", "Sprite"}, {"shape", "circle"}},
                 {{"type", "CircleCollider"}, {"radius", 0.15}},
                 {{"type", "MovingBody"}},
                 {{"type", "Player"},
                  {"platePerp", "@PlatePerp"},
                  {"platePerp2", "@PlatePerp2"},
                  {"debugCrossLine", "@DebugCrossLine"},
                  {"touchStartPointUI", "@TouchStartPointUI"},
                  {"touchEndingPointUI", "@TouchEndingPointUI"}}}}},
              Plate("PlatePerp"),
              Plate("PlatePerp2"),
              {{"name", "InputSurface"},
               {"position", {640, 360}},
               {"components",
                {{{"type", "UiRect"}, {"size", {1280, 720}}},
                 {{"type", "PointerEvents"},
                  {"onPress", "@Player.SetTouchStartPoint"},
                  {"onMove", "@Player.SettingTouchFinishPoint"},
                  {"onRelease", "@Player.CreateDragBlock"}}}}},
              {{"name", "DebugCrossLine"},
               {"active", false},
               {"position", {640, 360}},
               {"components", {{{"type", "UiRect"}, {"size", {120, 6}}}}}},
              Marker("TouchStartPointUI"),
              Marker("TouchEndingPointUI"),
              touchLine}}};
}

class DragTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.WriteScene("Drag", DragScene());
        world.Start("Drag");
    }
    // Queues a single event and runs a frame to handle it. A whole Drag therefore takes three
    // frames, which the fade tests have to count.
    void Pointer(PointerEventType type, float x, float y) {
        world.engine().input().QueuePointer(type, {x, y});
        world.RunFrames(1, frameDelta);
    }
    void Drag(Vec2 from, Vec2 to) {
        Pointer(PointerEventType::Press, from.x, from.y);
        Pointer(PointerEventType::Move, to.x, to.y);
        Pointer(PointerEventType::Release, to.x, to.y);
    }
    Player& ball() { return world.Get<Player>("Player"); }
    GameObject& plate(const char* name) { return world.Object(name); }
    float Alpha(const char* name) { return world.Get<Image>(name).color.a; }
    testing::TestWorld world;
    double frameDelta = 1.0 / 60.0;
};

// The drag is in pixels from the press, the offset in world units from the ball, and the angle in
// degrees. Pointer y grows upwards, and angles count from a downward drag: right is 90, up is 180
// and down-left is -45.
struct PlateCase {
    const char* what;
    Vec2 drag;
    Vec3 offset;
    float angle;
};

class PlatePlacementTest : public DragTest, public ::testing::WithParamInterface<PlateCase> {};

TEST_P(PlatePlacementTest, LaysThePlateAFixedDistanceAlongTheDragAndAcrossIt) {
    const PlateCase& c = GetParam();
    // The press is at the screen centre, not on the ball: only the difference between press and
    // move sets the direction.
    Drag({640, 360}, {640 + c.drag.x, 360 + c.drag.y});
    const Vec3 place = plate("PlatePerp").Position();
    EXPECT_NEAR(place.x, 1 + c.offset.x, 1e-5f) << c.what;
    EXPECT_NEAR(place.y, 2 + c.offset.y, 1e-5f) << c.what;
    EXPECT_NEAR(plate("PlatePerp").Rotation(), c.angle, 1e-3f) << c.what;
    EXPECT_TRUE(world.Get<BlockDurations>("PlatePerp").isOn) << c.what;
}

// The plate lies 0.33 units from the ball however long the drag is, so 5 and 500 pixels up give
// the same place. The long one ends at y 860, outside the 720-pixel surface, and still has to
// count. Down-left splits the distance over both axes: 0.33 / sqrt(2) = 0.23334.
INSTANTIATE_TEST_SUITE_P(
    Directions, PlatePlacementTest,
    ::testing::Values(PlateCase{"down: a level plate below", {0, -50}, {0, -0.33f, 0}, 0},
                      PlateCase{"right: an upright plate to the right", {50, 0}, {0.33f, 0, 0}, 90},
                      PlateCase{"5 pixels up", {0, 5}, {0, 0.33f, 0}, 180},
                      PlateCase{"500 pixels up", {0, 500}, {0, 0.33f, 0}, 180},
                      PlateCase{"down-left", {-30, -30}, {-0.2333452f, -0.2333452f, 0}, -45}));

TEST_F(DragTest, MarkersFollowTheGestureAndThePreviewTurnsWithIt) {
    // The scene gives the markers alpha 1, so a zero here shows that they were hidden when the
    // scene started.
    EXPECT_FLOAT_EQ(Alpha("TouchStartPointUI"), 0) << "hidden from the start";
    Pointer(PointerEventType::Press, 300, 200);
    EXPECT_EQ(world.Object("TouchStartPointUI").Position(), (Vec3{300, 200, -2}));
    EXPECT_EQ(world.Object("TouchEndingPointUI").Position(), (Vec3{300, 200, -2}));
    EXPECT_FLOAT_EQ(Alpha("TouchStartPointUI"), 1);
    EXPECT_FLOAT_EQ(Alpha("TouchEndingPointUI"), 1);
    EXPECT_FALSE(world.Object("DebugCrossLine").ActiveSelf());

    Pointer(PointerEventType::Move, 350, 200);
    EXPECT_EQ(world.Object("TouchEndingPointUI").Position(), (Vec3{350, 200, -2}));
    // The vector is the move position minus the press position, in raw pixels and not normalised:
    // 350 - 300 = 50.
    EXPECT_EQ(ball().dragVector, (Vec3{50, 0, 0}));
    EXPECT_TRUE(world.Object("DebugCrossLine").ActiveSelf());
    EXPECT_NEAR(world.Object("DebugCrossLine").Rotation(), 90, 1e-4f);
    EXPECT_EQ(world.Object("DebugCrossLine").Position(), (Vec3{640, 360, 0})) << "never moved";
    const LineRenderer& line = world.Get<LineRenderer>("TouchLine");
    EXPECT_EQ(line.points[1], (Vec2{350, 200})) << "the drag line ends at the end marker";
    EXPECT_EQ(line.points[0], (Vec2{640, 360})) << "from where its object began";
    EXPECT_FLOAT_EQ(line.startWidth, 0.05f);

    Pointer(PointerEventType::Release, 350, 200);
    EXPECT_FLOAT_EQ(Alpha("TouchStartPointUI"), 0);
    EXPECT_FLOAT_EQ(Alpha("TouchEndingPointUI"), 0);
    EXPECT_FALSE(world.Object("DebugCrossLine").ActiveSelf());
}

// With no drag made yet the direction is zero, so the offset from the ball is zero too and the
// plate must land exactly on it instead of at an undefined place.
TEST_F(DragTest, BeforeAnyMovementAReleaseLaysThePlateOnTheBallUnturned) {
    Pointer(PointerEventType::Press, 640, 360);
    Pointer(PointerEventType::Release, 640, 360);
    EXPECT_EQ(plate("PlatePerp").Position(), (Vec3{1, 2, 0}));
    EXPECT_EQ(plate("PlatePerp").Rotation(), 0);
}

TEST_F(DragTest, AReleaseWithoutMovementReusesTheLastDrag) {
    Drag({640, 360}, {700, 360});
    // Moving the plate away first proves that the second release placed it again. A press does not
    // clear the drag vector, so the earlier drag to the right still gives x 1 + 0.33 and 90
    // degrees.
    plate("PlatePerp").SetPositionAndRotation({-4, 3, 0}, 0);
    Pointer(PointerEventType::Press, 100, 100);
    Pointer(PointerEventType::Release, 100, 100);
    EXPECT_NEAR(plate("PlatePerp").Position().x, 1.33f, 1e-5f);
    EXPECT_NEAR(plate("PlatePerp").Rotation(), 90, 1e-4f);
}

TEST_F(DragTest, TheReboundCountsParityPicksThePlate) {
    const Vec3 authored = plate("PlatePerp2").Position();
    for (float dx : {60.f, -60.f, 0.f}) {
        Drag({640, 360}, {640 + dx, 300});
        // For dx 60 the direction is (0.707, -0.707), so the plate is expected near (1.233,
        // 1.767). The rebound count stays at 0 through all three drags, which is why the same
        // plate is reused.
        const Vec3 expected = Vec3{1, 2, 0} + Normalized({dx, -60, 0}) * 0.33f;
        EXPECT_NEAR(plate("PlatePerp").Position().x, expected.x, 1e-5f) << dx;
        EXPECT_NEAR(plate("PlatePerp").Position().y, expected.y, 1e-5f) << dx;
    }
    EXPECT_EQ(plate("PlatePerp2").Position(), authored) << "untouched by three drags";

    // An odd count selects the second plate. The first one has been fading for only 0.15 s by the
    // end of the next drag, nine frames of 1/60 s, so it has not parked yet and its position can
    // be compared.
    ball().timesOfBounced = 1;
    const Vec3 firstPlate = plate("PlatePerp").Position();
    Drag({640, 360}, {700, 360});
    EXPECT_NEAR(plate("PlatePerp2").Position().x, 1.33f, 1e-5f);
    EXPECT_EQ(plate("PlatePerp").Position(), firstPlate) << "left fading where it was";
}

class FadeTest : public DragTest {
protected:
    // One fixed step per frame at time scale 1.
    void SetUp() override {
        DragTest::SetUp();
        // Set after the base setup, this makes each frame advance the fade by one step. A step
        // takes 0.05 off the alpha, so a plate lasts 20 steps.
        frameDelta = 0.02;
    }
    bool Parked() { return plate("PlatePerp").Position() == kParkingPlace; }
};

TEST_F(FadeTest, ALaidPlateFadesOutAndParksAfterPointFourScaledSeconds) {
    Drag({640, 360}, {640, 300});
    Sprite& sprite = world.Get<Sprite>("PlatePerp");
    EXPECT_EQ(sprite.color.a, 1) << "laid after the frame's steps";
    world.RunFrames(10, frameDelta);
    EXPECT_NEAR(sprite.color.a, 0.5f, 1e-5f);
    // This makes 19 steps, with the plate still in place; the 20th parks it and switches isOn off.
    // The alpha is restored one step later, when the plate is already out of the way.
    world.RunFrames(9, frameDelta);
    EXPECT_FALSE(Parked());
    world.RunFrames(1, frameDelta);
    EXPECT_TRUE(Parked());
    EXPECT_FALSE(world.Get<BlockDurations>("PlatePerp").isOn);
    world.RunFrames(1, frameDelta);
    EXPECT_EQ(sprite.color, (Color{1, 1, 1, 1})) << "ready again";
    EXPECT_TRUE(Parked()) << "and still parked";
}

TEST_F(FadeTest, APlateReLaidWhileFadingKeepsItsAlpha) {
    Drag({640, 360}, {640, 300});
    world.RunFrames(10, frameDelta);
    // The release comes in the third frame, after 13 steps in all: 1 - 13 * 0.05 = 0.35. Seven
    // steps are then left, checked as 6 and 1.
    Drag({640, 360}, {700, 360});  // three more steps
    EXPECT_NEAR(plate("PlatePerp").Position().x, 1.33f, 1e-5f);
    EXPECT_NEAR(world.Get<Sprite>("PlatePerp").color.a, 0.35f, 1e-5f);
    world.RunFrames(6, frameDelta);
    EXPECT_FALSE(Parked());
    world.RunFrames(1, frameDelta);
    EXPECT_TRUE(Parked()) << "0.4 s after it was first laid, not after the second";
}

TEST_F(FadeTest, ThePauseStopsTheFadeAndTheTimeScaleStretchesIt) {
    Drag({640, 360}, {640, 300});
    world.engine().time().timeScale = 0;
    world.RunSeconds(2);
    EXPECT_EQ(world.Get<Sprite>("PlatePerp").color.a, 1);
    world.engine().time().timeScale = 0.5f;
    // At scale 0.5 a 0.02 s frame adds 0.01 s of scaled time, so a step needs two frames: 38
    // frames make 19 steps and the last two make the 20th. The two paused seconds before add
    // nothing.
    world.RunFrames(38, frameDelta);
    EXPECT_FALSE(Parked());
    world.RunFrames(2, frameDelta);
    EXPECT_TRUE(Parked()) << "0.4 s of scaled time, 0.8 s of real time";
}

}  // namespace
}  // namespace deflect
