// The camera: it looks ahead of the ball the way the ball goes, and the ball in play never
// leaves the view, however fast it moves.

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "game/ball/ball_in_view.h"
#include "game/ball/camera_lead.h"
#include "game/ball/player.h"
#include "platform/automation/script.h"
#include "platform/engine/data_root.h"
#include "platform/graphics/camera.h"
#include "tests/support/test_world.h"
#include "tools/level_run.h"

namespace deflect {
namespace {
using nlohmann::json;

TEST(CameraLead, LeadsTheWayTheBallGoesAndGrowsWithItsSpeed) {
    const Vec2 half{8, 4.5f};
    const struct {
        Vec2 velocity, lead;
    } cases[] = {
        {{0, 0}, {0, 0}},        {{2, 0}, {1.6f, 0}},      {{4, 0}, {3.2f, 0}},
        {{30, 0}, {3.2f, 0}},    {{-6, 0}, {-3.2f, 0}},    {{0, -4}, {0, -0.675f}},
        {{0, -20}, {0, -1.35f}}, {{3, 12}, {2.4f, 1.35f}},
    };
    for (const auto& c : cases) {
        const Vec2 lead = CameraLead(c.velocity, half);
        EXPECT_NEAR(lead.x, c.lead.x, 1e-5) << c.velocity.x << ", " << c.velocity.y;
        EXPECT_NEAR(lead.y, c.lead.y, 1e-5) << c.velocity.x << ", " << c.velocity.y;
    }
}

TEST(CentreKeepingBallInView, MovesTheViewNoFurtherThanTheBallAsks) {
    // 17.78 by 10 units; with a slack of 0.5 the ball's centre stays 1.25 inside every edge.
    const WorldView view{{0, 0}, 72};
    const struct {
        Vec2 ball, centre;
    } cases[] = {
        {{0, 0}, {0, 0}},           {{7.5f, 3.7f}, {0, 0}}, {{8.0f, 0}, {0.3611f, 0}},
        {{-20, 0}, {-12.3611f, 0}}, {{0, -9}, {0, -5.25f}}, {{10, 10}, {2.3611f, 6.25f}},
    };
    for (const auto& c : cases) {
        const Vec2 centre = CentreKeepingBallInView(view, c.ball, 0.5f);
        EXPECT_NEAR(centre.x, c.centre.x, 1e-3) << c.ball.x << ", " << c.ball.y;
        EXPECT_NEAR(centre.y, c.centre.y, 1e-3) << c.ball.x << ", " << c.ball.y;
        EXPECT_TRUE(BallInView({centre, view.pixelsPerUnit}, c.ball));
    }
    // A view smaller than its margins is centred on the ball.
    const Vec2 tiny = CentreKeepingBallInView({{0, 0}, 720}, {3, -2}, 0.5f);
    EXPECT_FLOAT_EQ(tiny.x, 3);
    EXPECT_FLOAT_EQ(tiny.y, -2);
}

// A ball in play with nothing to meet, seen through a camera of the usual view that follows it
// at a level's usual speed.
class CameraFollow : public ::testing::Test {
protected:
    void Start(float gravity) {
        world.WriteScene(
            "Follow",
            {{"objects",
              {{{"name", "Main Camera"},
                {"position", {0, 0, -10}},
                {"components",
                 {{{"type", "Camera"}, {"orthographicSize", 5}},
                  {{"type", "CameraMoving"}, {"player", "@Player"}, {"cameraSpeed", 1.5}}}}},
               {{"name", "Player"},
                {"tag", "Players"},
                {"components",
                 {{{"type", "Sprite"}, {"shape", "circle"}},
                  {{"type", "CircleCollider"}, {"radius", 0.15}},
                  {{"type", "MovingBody"}},
                  {{"type", "Player"}, {"gravity", gravity}}}}}}}});
        world.Start("Follow");
    }
    Player& ball() { return world.Get<Player>("Player"); }
    WorldView View() { return WorldView::Of(world.Get<Camera>("Main Camera")); }
    // Where the ball is on the screen, in reference pixels.
    Vec2 OnScreen() { return View().ToReference(world.Object("Player").Position().xy()); }

    testing::TestWorld world;
};

TEST_F(CameraFollow, SitsStillOnABallAtRest) {
    Start(0.006f);
    world.RunSeconds(2);
    EXPECT_FLOAT_EQ(OnScreen().x, 640);
    EXPECT_FLOAT_EQ(OnScreen().y, 360);
}

// Steadily across, either way: the ball settles in the trailing third, the view ahead of it.
// At the rebound speed the camera's speed limit holds the lead back to the trailing half.
TEST_F(CameraFollow, PutsABallMovingAcrossInTheTrailingThird) {
    const struct {
        float speed, fartherThan, nearerThan;  // from the trailing edge, of the width
    } cases[] = {{0.08f, 0.2f, 1 / 3.0f}, {-0.08f, 0.2f, 1 / 3.0f}, {0.2f, 0.2f, 0.5f}};
    for (const auto& c : cases) {
        Start(0);
        ball().speedVector = {c.speed, 0, 0};
        ball().isGravityExistent = true;
        world.RunSeconds(4);
        const float fromTrailingEdge = (c.speed > 0 ? OnScreen().x : 1280 - OnScreen().x) / 1280;
        EXPECT_GT(fromTrailingEdge, c.fartherThan) << c.speed;
        EXPECT_LT(fromTrailingEdge, c.nearerThan) << c.speed;
    }
}

// A ball that falls for five seconds, far faster than the camera's speed limit: it is in view on
// every frame.
TEST_F(CameraFollow, KeepsAFallingBallInViewOnEveryFrame) {
    Start(0.006f);
    ball().isGravityExistent = true;
    for (int frame = 1; frame <= 300; ++frame) {
        world.RunFrames(1);
        ASSERT_TRUE(BallInView(View(), world.Object("Player").Position().xy()))
            << "frame " << frame << ", ball at " << world.Object("Player").Position().y;
    }
}

// The survival solution's replay: moving right, the ball is in the left half of the screen more
// often than not, so a player sees the course coming.
TEST(CameraInSurvival, ShowsTheCourseAheadOfABallMovingRight) {
    const Script solution = ReadScriptFile(FindDataRoot(RunningExecutable()) /
                                           "scenes/solutions/SurvivalMode_0.script");
    LevelRun run("SurvivalMode_0", 1);
    run.Follow(solution);
    std::vector<float> movingRight;
    while (run.NextFrame() <= static_cast<long>(solution.EndTime() * 60)) {
        run.Step();
        const Player* ball = run.ball();
        if (!ball || !ball->isGravityExistent || ball->speedVector.x <= 0) continue;
        const WorldView view = WorldView::Of(*Camera::FirstActive(run.engine()));
        movingRight.push_back(view.ToReference(ball->gameObject().Position().xy()).x);
    }
    ASSERT_GT(movingRight.size(), 1000u);
    std::nth_element(movingRight.begin(), movingRight.begin() + movingRight.size() / 2,
                     movingRight.end());
    EXPECT_LT(movingRight[movingRight.size() / 2], 640);
}

}  // namespace
}  // namespace deflect
