// The pointer at the screen's edge: it points at its target while the target is off screen, at
// the edge where the way to it leaves the screen, and hides when the target shows, is taken or
// the ball is gone.

#include <gtest/gtest.h>

#include "game/ball/player.h"
#include "game/level_screen/edge_marker.h"
#include "platform/engine/engine.h"
#include "platform/ui/text.h"
#include "tests/support/test_world.h"
#include "tools/level_run.h"

namespace deflect {
namespace {
using nlohmann::json;

TEST(EdgePlace, StandsWhereTheWayToThePointLeavesTheScreen) {
    const struct {
        Vec2 point;
        bool acrossOnly;
        std::optional<EdgePlace> place;
    } cases[] = {
        {{640, 360}, false, std::nullopt},
        {{1280, 0}, false, std::nullopt},
        {{2000, 360}, false, EdgePlace{{1224, 360}, -90}},
        {{-500, 360}, false, EdgePlace{{56, 360}, 90}},
        {{640, -400}, false, EdgePlace{{640, 56}, -180}},
        // Up to below the time and the pause button.
        {{640, 1000}, false, EdgePlace{{640, 590}, 0}},
        {{1920, 1000}, false, EdgePlace{{1100, 590}, -63.435f}},
        // Across only: beside the screen at the point's height, kept off the corners.
        {{-300, 200}, true, EdgePlace{{56, 200}, 90}},
        {{1500, 900}, true, EdgePlace{{1224, 590}, -90}},
        {{640, 900}, true, std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<EdgePlace> place = EdgePlaceOf(c.point, c.acrossOnly);
        ASSERT_EQ(place.has_value(), c.place.has_value()) << c.point.x << ", " << c.point.y;
        if (!place) continue;
        EXPECT_NEAR(place->at.x, c.place->at.x, 0.01) << c.point.x << ", " << c.point.y;
        EXPECT_NEAR(place->at.y, c.place->at.y, 0.01) << c.point.x << ", " << c.point.y;
        EXPECT_NEAR(place->angle, c.place->angle, 0.01) << c.point.x << ", " << c.point.y;
    }
}

// A camera at the origin (72 pixels a unit), the ball there, and a marker towards a goal.
class EdgeMarkerTest : public ::testing::Test {
protected:
    void Start(json goalPosition) {
        json scene = json::parse(R"({"objects": [
            {"name": "Main Camera", "position": [0, 0, -10],
             "components": [{"type": "Camera", "orthographicSize": 5}]},
            {"name": "Player", "tag": "Players", "components": [{"type": "Player"}]},
            {"name": "Goal"},
            {"name": "Marker",
             "components": [{"type": "EdgeMarker", "target": "@Goal", "player": "@Player",
                             "pointer": "@Marker/Pointer", "arrow": "@Marker/Pointer/Arrow",
                             "distanceText": "@Marker/Pointer/Distance"}],
             "children": [{"name": "Pointer", "active": false,
                           "components": [{"type": "UiRect"}],
                           "children": [
                               {"name": "Arrow", "components": [{"type": "UiRect"}]},
                               {"name": "Distance",
                                "components": [{"type": "UiRect"}, {"type": "Text"}]}]}]}]})");
        scene["objects"][2]["position"] = goalPosition;
        world.WriteScene("Marker", scene);
        world.Start("Marker");
    }
    GameObject& pointer() { return world.Object("Marker/Pointer"); }
    testing::TestWorld world;
};

TEST_F(EdgeMarkerTest, PointsAtAGoalOffScreenWithItsDistance) {
    Start({0, -40, 0});
    ASSERT_TRUE(pointer().ActiveSelf());
    EXPECT_FLOAT_EQ(pointer().Position().x, 640);
    EXPECT_FLOAT_EQ(pointer().Position().y, 56);
    EXPECT_FLOAT_EQ(world.Object("Marker/Pointer/Arrow").Rotation(), -180);
    EXPECT_EQ(world.Get<Text>("Marker/Pointer/Distance").text, "40 m");
}

TEST_F(EdgeMarkerTest, HidesWhileTheGoalShowsOnceTakenAndOnceTheBallIsGone) {
    Start({3, 2, 0});
    EXPECT_FALSE(pointer().ActiveSelf()) << "on the screen";
    world.Object("Goal").SetPosition({30, 2, 0});
    world.RunFrames(1);
    EXPECT_TRUE(pointer().ActiveSelf()) << "off the screen";
    world.engine().Destroy(world.Object("Goal"));
    world.RunFrames(1);
    EXPECT_FALSE(pointer().ActiveSelf()) << "taken";

    Start({30, 2, 0});
    world.Get<Player>("Player").isPlayerAlive = false;
    world.RunFrames(1);
    EXPECT_FALSE(pointer().ActiveSelf()) << "the ball destroyed";
}

// The goal is shown before the launch: in every shipped level the clear item starts off screen,
// and from the first frames the pointer stands at the edge on the way to it. In survival the
// pointer tells where the wall behind the ball is.
TEST(EdgeMarkers, ShowTheGoalOfEveryLevelBeforeTheLaunchAndTheWallInSurvival) {
    for (int n = 1; n <= 30; ++n) {
        const std::string level = "Level_" + std::to_string(n);
        LevelRun run(level, 1);
        while (run.NextFrame() <= 20) run.Step();
        ASSERT_TRUE(run.ball()) << level;
        EXPECT_FALSE(run.ball()->isGravityExistent) << level << ": launched already";
        const GameObject* pointer = run.engine().Find("GoalMarker/Pointer");
        ASSERT_TRUE(pointer && pointer->ActiveInHierarchy()) << level;
        const Vec2 way = run.engine().Find("ItemClearStage")->Position().xy() -
                         run.ball()->gameObject().Position().xy();
        const Vec3 tip =
            run.engine().Find("GoalMarker/Pointer/Arrow/Tip")->Position() - pointer->Position();
        EXPECT_GT(way.x * tip.x + way.y * tip.y, 0) << level << ": the arrow points away";
    }
    LevelRun survival("SurvivalMode_0", 1);
    while (survival.NextFrame() <= 20) survival.Step();
    const GameObject* pointer = survival.engine().Find("WallMarker/Pointer");
    ASSERT_TRUE(pointer && pointer->ActiveInHierarchy());
    EXPECT_LT(pointer->Position().x, 640) << "the wall comes from the left";
    EXPECT_EQ(survival.engine().Find("WallMarker/Pointer/Distance")->GetComponent<Text>()->text,
              "14 m");
}

}  // namespace
}  // namespace deflect
