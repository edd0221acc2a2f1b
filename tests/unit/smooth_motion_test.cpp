// Drawing between fixed steps: where an object is drawn after a step, a child placed every frame
// drawn with its parent, and the shipped first level at Easy, where the ball's drawn place moves
// on every frame of its flight.

#include <cmath>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "game/ball/player.h"
#include "game/level_screen/ui_manager.h"
#include "game/rules/settings_keys.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/step_pose.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/sprite.h"
#include "platform/graphics/world_view.h"
#include "platform/sdl/frame_surface.h"
#include "platform/ui/ui_rect.h"
#include "tests/support/surface_pixels.h"
#include "tests/support/test_world.h"

namespace deflect {
namespace {

// One call of DrawnPlacement and its expected result: what was recorded around the last step,
// where the object is now and under which version, and how far the frame lies past the step, as a
// share from 0 to 1.
struct PlacementCase {
    const char* name;
    StepPose step;
    Placement now;
    uint64_t versionNow;
    double share;
    Placement drawn;
};

class DrawnPlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(DrawnPlacementTest, DrawsBetweenTheLastTwoStepsUnlessPutThereAtOnce) {
    const PlacementCase& c = GetParam();
    const Placement drawn = DrawnPlacement(c.step, c.now, c.versionNow, c.share);
    EXPECT_NEAR(drawn.position.x, c.drawn.position.x, 1e-5f);
    EXPECT_NEAR(drawn.position.y, c.drawn.position.y, 1e-5f);
    // Angles are compared as plain numbers, so the half-turn case needs 180 and would fail on
    // -180, though both point the same way.
    EXPECT_NEAR(drawn.rotation, c.drawn.rotation, 1e-4f);
}

// Stood at (1, 2) turned by 10 degrees before the step, which took its version from 4 to 5. A
// current version of 5 therefore means nothing has moved it since, while 6 means something has,
// and then it is drawn where it is now.
const StepPose kMovedByStep{{{1, 2, 0}, 10}, 4, 5};

// A quarter past the step, x is 1 + 0.25 * 0.4 = 1.1, y is 2 - 0.25 * 0.4 = 1.9 and the rotation
// 10 + 0.25 * 20 = 15. From 170 to -170 the short way is 20 degrees, so half of it gives 180,
// where a plain average would give 0. The parked object jumps so far that it is drawn at its new
// place at once instead of sweeping across the picture.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrawnPlacementTest,
    ::testing::Values(
        PlacementCase{"a_quarter_past_the_step",
                      kMovedByStep,
                      {{1.4f, 1.6f, 0}, 30},
                      5,
                      0.25,
                      {{1.1f, 1.9f, 0}, 15}},
        PlacementCase{
            "right_after_the_step", kMovedByStep, {{1.4f, 1.6f, 0}, 30}, 5, 0, {{1, 2, 0}, 10}},
        PlacementCase{"a_wheel_passing_half_a_turn_goes_the_short_way",
                      {{{0, 0, 0}, 170}, 4, 5},
                      {{0, 0, 0}, -170},
                      5,
                      0.5,
                      {{0, 0, 0}, 180}},
        PlacementCase{"moved_again_since_the_step",
                      kMovedByStep,
                      {{1.4f, 1.6f, 0}, 30},
                      6,
                      0.5,
                      {{1.4f, 1.6f, 0}, 30}},
        PlacementCase{"not_moved_by_the_step",
                      {{{1, 2, 0}, 10}, 5, 5},
                      {{1, 2, 0}, 10},
                      5,
                      0.5,
                      {{1, 2, 0}, 10}},
        PlacementCase{"a_new_object", {}, {{3, 3, 0}, 0}, 1, 0.5, {{3, 3, 0}, 0}},
        PlacementCase{"parked_by_the_step",
                      kMovedByStep,
                      {{1000, 1000, 0}, 0},
                      5,
                      0.5,
                      {{1000, 1000, 0}, 0}}),
    [](const auto& info) { return info.param.name; });

// Moves its object a unit a step; its child is put beside it every frame, as the plate outline
// is beside the ball.
class StepMover final : public Component {
    DEFLECT_COMPONENT(StepMover)
public:
    void OnFixedStep() override {
        gameObject().SetPosition(gameObject().Position() + Vec3{1, 0, 0});
    }
    // Works from the parent's stepped position, not its drawn one, and needs a child at index 0,
    // which the scene below provides.
    void OnFrame() override {
        gameObject().Children()[0]->SetPosition(gameObject().Position() + Vec3{0, 0.5f, 0});
    }
};
// Runs before main, so the type is registered by the time the scene asks for "StepMover" by name.
[[maybe_unused]] const bool kStepMoverRegistered = ComponentRegistry::Register<StepMover>();

TEST(SmoothMotion, AChildPlacedEveryFrameIsDrawnWithItsParent) {
    testing::TestWorld world;
    world.WriteScene("S", {{"objects",
                            {{{"name", "Mover"},
                              {"components", {{{"type", "StepMover"}}}},
                              {"children", {{{"name", "Beside"}}}}}}}});
    world.Start("S");
    Engine& engine = world.engine();
    // Checked on every frame, since the offset has to hold whatever share of a step the frame
    // falls on.
    for (int frame = 0; frame < 30; ++frame) {
        world.RunFrames(1);
        const Placement parent = engine.DrawnPlacement(world.Object("Mover"));
        const Placement child = engine.DrawnPlacement(world.Object("Mover/Beside"));
        EXPECT_NEAR(child.position.x, parent.position.x, 1e-4f) << frame;
        EXPECT_NEAR(child.position.y, parent.position.y + 0.5f, 1e-4f) << frame;
    }
    // A share above zero puts the last frame between two steps. The mover travels towards positive
    // x, so a smaller drawn x means it trails its stepped position.
    EXPECT_GT(engine.StepShare(), 0);
    EXPECT_LT(engine.DrawnPlacement(world.Object("Mover")).position.x,
              world.Object("Mover").Position().x)
        << "drawn behind its last step";
}

// The centre of the pixels in the ball's colour, in world units through the frame's camera.
std::optional<Vec2> DrawnBall(const SDL_Surface* surface, const WorldView& view) {
    double x = 0, y = 0;
    int count = 0;
    for (int row = 0; row < surface->h; ++row)
        for (int column = 0; column < surface->w; ++column) {
            const auto p = testing::PixelRgb(surface, column, row);
            // Keeps strong red and blue with little green, the colour the test gives the ball; the
            // margins let slightly blended pixels count too.
            if (p[0] < 200 || p[1] > 60 || p[2] < 200) continue;
            x += column;
            y += row;
            ++count;
        }
    // Also keeps the averages below from dividing by zero.
    if (count == 0) return std::nullopt;
    // The half moves from a pixel's index to its centre: a ball on column 10 alone is at 10.5.
    // Rows count down from the top while reference y counts up, hence the subtraction. Nothing is
    // scaled, so the surface must have the reference size.
    const Vec2 reference{static_cast<float>(x / count) + 0.5f,
                         UiRect::kReferenceHeight - static_cast<float>(y / count) - 0.5f};
    return view.ToWorld(reference);
}

TEST(SmoothMotion, AtEasyTheDrawnBallMovesOnEveryFrameOfItsFlight) {
    testing::TestWorld world;
    world.CopyShippedScene("Level_1");
    world.settings().SetInt(keys::kDifficulty, 2);
    world.Start("Level_1");
    world.Get<UIManager>("UiManagerScriptReference").OnOffPanelHowToPlay();
    Engine& engine = world.engine();
    // At half speed less game time passes in each frame, so a frame can go by without a fixed
    // step. A ball drawn only at its stepped places would stand still there.
    ASSERT_EQ(engine.time().timeScale, 0.5f) << "Easy";
    // A colour nothing else in the level has, so the picture tells the ball apart.
    Sprite& look = world.Get<Sprite>("Player");
    look.color = {1, 0, 1, look.color.a};
    const Player& ball = world.Get<Player>("Player");
    // The flight starts with the first step after the launch.
    const Vec3 start = ball.gameObject().Position();
    // The limit of 600 frames ends the wait if the ball never launches, and the assertion after it
    // reports that.
    while (ball.gameObject().Position() == start && engine.time().frameCount < 600)
        world.RunFrames(1);
    ASSERT_TRUE(ball.isGravityExistent) << "no launch";

    FrameSurface frame(1280, 720, world.Root());
    std::optional<Vec2> last;
    int frames = 0;
    for (; frames < 90 && ball.isGravityExistent; ++frames) {
        world.RunFrames(1);
        frame.Draw(engine);
        // The camera is read after the frame has run, so the pixels are converted with the view
        // they were drawn through.
        const std::optional<Vec2> drawn =
            DrawnBall(frame.surface(), WorldView::Of(*Camera::FirstActive(engine)));
        ASSERT_TRUE(drawn) << "no ball drawn at frame " << engine.time().frameCount;
        if (last) {
            EXPECT_GT(std::hypot(drawn->x - last->x, drawn->y - last->y), 0.01f)
                << "the drawn ball stood still at frame " << engine.time().frameCount;
        }
        last = drawn;
    }
    // The loop also ends when the flight does; without this a very short flight would pass with
    // hardly any frames compared.
    EXPECT_GE(frames, 60) << "a flight of a second at least";
}

}  // namespace
}  // namespace deflect
