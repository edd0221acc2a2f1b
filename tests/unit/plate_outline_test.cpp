// The plate outline in the shipped first level: while a drag is held it stands where the release
// would lay the plate, beside the moving ball, and it is gone once the plate is laid.

#include <gtest/gtest.h>

#include "game/ball/block_durations.h"
#include "game/ball/plate_angle.h"
#include "game/ball/player.h"
#include "game/level_screen/ui_manager.h"
#include "game/rules/settings_keys.h"
#include "tests/support/test_world.h"

namespace deflect {
namespace {

class PlateOutlineTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.CopyShippedScene("Level_1");
        world.settings().SetInt(keys::kDifficulty, 1);
        world.Start("Level_1");
        world.Get<UIManager>("UiManagerScriptReference").OnOffPanelHowToPlay();
        // In flight, well after the launch.
        world.RunSeconds(1.5);
        ASSERT_TRUE(ball().isGravityExistent);
    }
    Player& ball() { return world.Get<Player>("Player"); }
    GameObject& outline() { return world.Object("Player/PlateOutline"); }
    bool Shown() { return outline().ActiveInHierarchy(); }
    // The outline's place relative to the ball.
    Vec3 Beside() { return outline().Position() - ball().gameObject().Position(); }

    testing::TestWorld world;
};

TEST_F(PlateOutlineTest, ShowsWhereTheReleaseWouldLayThePlateAndFollowsTheBall) {
    EXPECT_FALSE(Shown()) << "no drag";
    Input& input = world.engine().input();
    input.QueuePointer(PointerEventType::Press, {640, 360});
    world.RunFrames(1);
    input.QueuePointer(PointerEventType::Move, {740, 360});  // to the right: an upright plate
    world.RunFrames(1);
    EXPECT_TRUE(Shown());
    const Vec3 right{kPlateDistanceFromBall, 0, 0};
    for (int frame = 0; frame < 20; ++frame) {
        EXPECT_NEAR(Beside().x, right.x, 1e-4f) << frame;
        EXPECT_NEAR(Beside().y, right.y, 1e-4f) << frame;
        EXPECT_NEAR(outline().Rotation(), 90, 1e-3f);
        world.RunFrames(1);
    }
    const Vec3 laidBeside = Beside();
    input.QueuePointer(PointerEventType::Release, {740, 360});
    world.RunFrames(1);
    EXPECT_FALSE(Shown()) << "gone with the release";
    const GameObject& plate = world.Object("PlatePerp");
    EXPECT_TRUE(world.Get<BlockDurations>("PlatePerp").isOn);
    EXPECT_NEAR(plate.Rotation(), 90, 1e-3f) << "laid as the outline showed";
    EXPECT_NEAR(plate.Position().x - ball().gameObject().Position().x, laidBeside.x, 1e-4f);
}

}  // namespace
}  // namespace deflect
