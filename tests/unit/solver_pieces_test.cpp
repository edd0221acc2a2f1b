// The solver's own arithmetic, checked against the game's rules: the drag it picks sends the
// ball where it meant to, its script lines fall on the frame they name, and its map finds the
// way round a wall of needles.

#include <cmath>

#include <gtest/gtest.h>

#include "game/ball/plate_angle.h"
#include "game/ball/rebound.h"
#include "platform/automation/script.h"
#include "tests/support/test_world.h"
#include "tools/solver/drag.h"
#include "tools/solver/level_map.h"

namespace deflect {
namespace {
using nlohmann::json;

TEST(SolverDrag, ThePlateOfTheDragReflectsTheBallIntoTheDirectionAskedFor) {
    const struct {
        Vec2 incoming, outgoing;
    } cases[] = {
        {{0, -0.2f}, {1, 0}},    {{0, -0.2f}, {-1, 1}},         {{0.15f, 0.1f}, {0, 1}},
        {{0.2f, 0}, {-1, 0.2f}}, {{-0.05f, -0.3f}, {1, -0.1f}}, {{0.1f, -0.1f}, {-1, -1}},
    };
    for (const auto& c : cases) {
        const std::optional<Vec2> drag = DragFor(c.incoming, c.outgoing, 30);
        ASSERT_TRUE(drag);
        const Vec3 dragged{drag->x, drag->y, 0};
        const Vec3 after = PlateRebound({c.incoming.x, c.incoming.y, 0}, PlateAngle(dragged), 0.2f);
        const float length = std::hypot(c.outgoing.x, c.outgoing.y);
        EXPECT_NEAR(after.x, 0.2f * c.outgoing.x / length, 1e-5) << c.outgoing.x;
        EXPECT_NEAR(after.y, 0.2f * c.outgoing.y / length, 1e-5) << c.outgoing.y;
    }
    EXPECT_FALSE(DragFor({0, 0}, {1, 0}, 30)) << "a ball at rest";
    EXPECT_FALSE(DragFor({0.2f, 0}, {1, 0.3f}, 30)) << "a turn of 17 degrees slides past";
}

TEST(SolverDrag, ALineFallsOnTheFrameItNames) {
    for (long frame : {1L, 59L, 60L, 61L, 97L, 3599L, 3600L}) {
        const Script script = ParseScript(DragLine({frame, {0, -1}}), "t");
        const double time = script.lines.at(0).time;
        EXPECT_LE(time, frame / 60.0 + 1e-9) << frame;
        EXPECT_GT(time, (frame - 1) / 60.0 + 1e-9) << frame;
    }
}

json NeedleWall(double x, double low, double high) {
    return {{"name", "Wall"},
            {"tag", "NeedleDestroyingBall"},
            {"position", {x, (low + high) / 2}},
            {"components",
             {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {0.6, high - low}}}}}};
}

// A needle wall from the floor up to y = 3 between the ball and the goal: the way goes over it.
TEST(SolverMap, TheWayToTheGoalGoesRoundTheNeedles) {
    testing::TestWorld world;
    world.WriteScene("Map",
                     {{"objects",
                       {{{"name", "Player"},
                         {"position", {-3, 0}},
                         {"components", {{{"type", "CircleCollider"}, {"radius", 0.15}}}}},
                        NeedleWall(0, -5, 3),
                        NeedleWall(-6, -5, 5),
                        NeedleWall(6, -5, 5),
                        {{"name", "Goal"},
                         {"position", {3, 0}},
                         {"components",
                          {{{"type", "CircleCollider"}, {"isTrigger", true}, {"radius", 0.35}},
                           {{"type", "ItemClear"}}}}}}}});
    world.Start("Map");
    const LevelMap map(world.engine());
    ASSERT_EQ(map.goal(), &world.Object("Goal"));
    const float around = map.DistanceToGoal({-3, 0});
    // Up to the wall's top and back down: at least the two slants past (0, 3.45).
    const float over = 2 * std::hypot(3.0f, 3.45f);
    EXPECT_GE(around, over - 0.3f);
    EXPECT_LE(around, over + 1.0f);
    EXPECT_NEAR(map.DistanceToGoal({3, 0}), 0, 0.2);
    EXPECT_EQ(map.DistanceToGoal({20, 0}), LevelMap::kUnreachable) << "outside the level";
}

}  // namespace
}  // namespace deflect
