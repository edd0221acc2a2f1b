// What a held drag adds to the picture of the shipped first level: the two markers, the drag line
// between them and the plate's outline beside the ball, and nothing anywhere else.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/ball/player.h"
#include "game/level_screen/ui_manager.h"
#include "game/rules/settings_keys.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/line_renderer.h"
#include "platform/graphics/world_view.h"
#include "platform/sdl/frame_surface.h"
#include "tests/support/test_world.h"

namespace deflect {
namespace {

float DistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float t = std::clamp(
        ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / (ab.x * ab.x + ab.y * ab.y), 0.0f, 1.0f);
    return std::hypot(p.x - (a.x + ab.x * t), p.y - (a.y + ab.y * t));
}

std::vector<Uint32> Pixels(const SDL_Surface* surface) {
    std::vector<Uint32> pixels(static_cast<size_t>(surface->w) * surface->h);
    for (int y = 0; y < surface->h; ++y)
        std::memcpy(&pixels[static_cast<size_t>(y) * surface->w],
                    static_cast<const Uint8*>(surface->pixels) + y * surface->pitch,
                    static_cast<size_t>(surface->w) * 4);
    return pixels;
}

TEST(HeldDragDrawing, DrawsOnlyTheMarkersTheLineAndThePlatesOutlineBesideTheBall) {
    testing::TestWorld world;
    world.CopyShippedScene("Level_1");
    world.settings().SetInt(keys::kDifficulty, 1);
    world.Start("Level_1");
    world.Get<UIManager>("UiManagerScriptReference").OnOffPanelHowToPlay();
    world.RunSeconds(1.5);
    ASSERT_TRUE(world.Get<Player>("Player").isGravityExistent) << "in flight";
    // Held still, so the ball, the camera and the ghost draw the same with and without the drag.
    world.engine().time().timeScale = 0;
    world.RunFrames(2);
    FrameSurface frame(1280, 720, world.Root());
    frame.Draw(world.engine());
    const std::vector<Uint32> before = Pixels(frame.surface());

    // Far from the ball and from the bottom of the screen.
    const Vec2 press{300, 560}, end{200, 640};
    Input& input = world.engine().input();
    input.QueuePointer(PointerEventType::Press, press);
    world.RunFrames(1);
    input.QueuePointer(PointerEventType::Move, end);
    world.RunFrames(1);
    frame.Draw(world.engine());
    const std::vector<Uint32> during = Pixels(frame.surface());

    // Reference pixels, y up, as the screenshot is: 1280x720 with no letterbox.
    const auto* camera = Camera::FirstActive(world.engine());
    ASSERT_NE(camera, nullptr);
    const WorldView view = WorldView::Of(*camera);
    const Vec2 ball = view.ToReference(world.Object("Player").Position().xy());
    const Vec2 lineStart = world.Get<LineRenderer>("TouchStartPointUI").points[0];
    constexpr float kMarkerReach = 22;  // the markers' radius and their edge's smoothing
    constexpr float kLineReach = 4;     // half the line's width and its edge's smoothing
    const float outlineReach = 0.7f * view.pixelsPerUnit;  // the plate's place and half length
    int changed = 0, besideTheBall = 0, stray = 0;
    std::string firstStray;
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 1280; ++x) {
            const size_t i = static_cast<size_t>(y) * 1280 + x;
            if (before[i] == during[i]) continue;
            ++changed;
            const Vec2 p{x + 0.5f, 720 - y - 0.5f};
            if (std::hypot(p.x - ball.x, p.y - ball.y) < outlineReach) {
                ++besideTheBall;
                continue;
            }
            if (std::hypot(p.x - press.x, p.y - press.y) < kMarkerReach ||
                std::hypot(p.x - end.x, p.y - end.y) < kMarkerReach ||
                DistanceToSegment(p, lineStart, end) < kLineReach)
                continue;
            if (stray++ == 0) firstStray = std::to_string(x) + "," + std::to_string(y);
        }
    EXPECT_GT(changed, besideTheBall) << "the markers and the line show";
    EXPECT_GT(besideTheBall, 0) << "the plate's outline shows";
    EXPECT_EQ(stray, 0) << "pixels drawn away from the drag and the ball, the first at ("
                        << firstStray << ") of the screenshot";
}

}  // namespace
}  // namespace deflect
