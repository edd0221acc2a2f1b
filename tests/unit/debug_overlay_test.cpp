/*
 * Starts a small scene on a 1280x720 screen and checks the text a debug overlay gives for a
 * pointer position, then that this text is painted over the frame. The fixture loads the scene
 * before each test, LinesAt asks the overlay for its lines at a screen point, and Has looks for a
 * fragment in them. The last test hands such lines to the renderer and compares pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/automation/debug_overlay.h"
#include "platform/sdl/frame_surface.h"
#include "tests/support/surface_pixels.h"
#include "tests/support/test_world.h"

namespace deflect {
namespace {
using nlohmann::json;

// A camera at the origin (72 reference pixels a unit), a low box and a high-order disc over its
// right half, and a button.
json Scene() {
    // The collider takes the sprite's size, so what is drawn and what can be hit are the same
    // area: the floor spans x -2 to 2, the bumper x 1 to 2.
    auto sprite = [](const char* name, json position, json size, int order) {
        return json{{"name", name},
                    {"tag", "Walls"},
                    {"position", position},
                    {"components",
                     {{{"type", "Sprite"}, {"size", size}, {"order", order}},
                      {{"type", "BoxCollider"}, {"size", size}}}}};
    };
    return {{"objects",
             {{{"name", "Camera"},
               {"position", {0, 0, -10}},
               {"components", {{{"type", "Camera"}, {"orthographicSize", 5}}}}},
              sprite("Floor", {0, 0, 0}, {4, 2}, 0),
              sprite("Bumper", {1.5, 0, 0}, {1, 1}, 3),
              {{"name", "BtRetry"},
               {"position", {100, 100}},
               {"components",
                {{{"type", "UiRect"}, {"size", {120, 60}}},
                 {{"type", "Image"}},
                 {{"type", "Button"}, {"interactable", false}}}}}}}};
}

class DebugOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.WriteScene("Debug", Scene());
        world.Start("Debug");
    }
    std::vector<std::string> LinesAt(float x, float y) {
        return overlay.Lines(world.engine(), {x, y});
    }
    static bool Has(const std::vector<std::string>& lines, const std::string& text) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        });
    }

    testing::TestWorld world;
    DebugOverlay overlay;
};

TEST_F(DebugOverlayTest, ShowsTheFieldsOfWhatLiesUnderThePointer) {
    // World x 0 lies at pixel 640, so 640 - 72 is x = -1, on the floor alone, and 640 + 108 is x =
    // 1.5, the bumper's centre, which the floor covers too.
    const struct {
        float x, y;
        const char* object;
        const char* component;
        const char* field;
    } cases[] = {
        {100, 100, "BtRetry [Untagged]", "  Button", "interactable: false"},
        {640 - 72, 360, "Floor [Walls]", "  BoxCollider", "order: 0"},
        // The bumper's order puts it over the floor where they overlap.
        {640 + 108, 360, "Bumper [Walls]", "  BoxCollider", "order: 3"},
    };
    for (const auto& c : cases) {
        const auto lines = LinesAt(c.x, c.y);
        EXPECT_TRUE(Has(lines, c.object)) << c.object;
        EXPECT_TRUE(Has(lines, c.component)) << c.object;
        EXPECT_TRUE(Has(lines, c.field)) << c.object;
    }
    EXPECT_TRUE(Has(LinesAt(1200, 700), "nothing under the pointer"));
}

TEST_F(DebugOverlayTest, HeadsItsLinesWithTheFrameRateSceneAndTimeScale) {
    // One frame every 1/50 s reads as 50 fps, and 0.004 s of work as 4.00 ms.
    overlay.FrameTook(1.0 / 50, 0.004);
    world.engine().time().timeScale = 0.5f;
    const auto lines = LinesAt(1200, 700);
    EXPECT_EQ(lines[0], "50 fps, 4.00 ms of work a frame (F3 hides)");
    EXPECT_TRUE(lines[1].starts_with("Debug at ")) << lines[1];
    EXPECT_TRUE(Has({lines[1]}, "time scale 0.5, 4 objects")) << lines[1];
}

TEST_F(DebugOverlayTest, IsDrawnOverEverythingAtTheTopLeft) {
    FrameSurface frame(1280, 720, world.Root());
    auto brightness = [&frame](int x, int y) {
        const auto rgb = testing::PixelRgb(frame.surface(), x, y);
        return rgb[0] + rgb[1] + rgb[2];
    };
    frame.Draw(world.engine());
    // Taken before the overlay is set, so the panel is what differs between the two readings.
    const int sky = brightness(300, 30);
    frame.renderer().SetOverlay(overlay.Lines(world.engine(), {100, 100}));
    frame.Draw(world.engine());
    EXPECT_LT(brightness(300, 30), sky) << "the panel darkens what lies under it";
    // Counts the bright pixels on one row through the first line of text; 392 columns are looked
    // at.
    int lit = 0;
    for (int x = 8; x < 400; ++x) lit += brightness(x, 18) > 400;
    EXPECT_GT(lit, 20) << "its first line is written";
}

}  // namespace
}  // namespace deflect
