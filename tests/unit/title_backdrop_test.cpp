// The title's drifting backdrop and the debug text of the fixed step.

#include <gtest/gtest.h>

#include "game/mechanisms/title_background_image.h"
#include "platform/graphics/sprite.h"
#include "platform/ui/text.h"
#include "tests/support/test_world.h"

namespace deflect {
namespace {
using nlohmann::json;

// Places one backdrop in a title scene and moves it by calling its fixed step directly. This gives
// each test an exact number of steps, independent of how many a frame would run.
class BackdropTest : public ::testing::Test {
protected:
    void Start(json backdrop, Vec3 at) {
        json object = {
            {"name", "TitleBackgroundImage"},
            {"position", {at.x, at.y, at.z}},
            {"components",
             {{{"type", "Sprite"}, {"shape", "box"}, {"color", {1, 1, 1, 1}}}, backdrop}}};
        world.WriteScene("Title", {{"objects", {object}}});
        // Set before the start, so a test that reads 1 afterwards knows the component itself put
        // it back.
        world.engine().time().timeScale = 0;  // as a paused level leaves it
        world.Start("Title");
    }
    void Steps(int n) {
        auto& backdrop = world.Get<TitleBackgroundImage>("TitleBackgroundImage");
        for (int i = 0; i < n; ++i) backdrop.OnFixedStep();
    }
    Vec3 At() { return world.Object("TitleBackgroundImage").Position(); }
    float Alpha() { return world.Get<Sprite>("TitleBackgroundImage").color.a; }
    testing::TestWorld world;
};

TEST_F(BackdropTest, StandsStillWithoutSpeedAndPutsTheTimeScaleBackToOne) {
    // No moving speed is given, so the two rates of 0.5 must not move the image by themselves.
    Start({{"type", "TitleBackgroundImage"}, {"rightSpeedRate", 0.5}, {"upperSpeedRate", 0.5}},
          {2, 1, 0});
    EXPECT_EQ(world.engine().time().timeScale, 1);
    world.RunFrames(60);
    EXPECT_EQ(At(), (Vec3{2, 1, 0}));
    EXPECT_EQ(Alpha(), 1);
}

TEST_F(BackdropTest, DriftsLeftAndDownFadesOutPastThePointJumpsAndFadesIn) {
    Start({{"type", "TitleBackgroundImage"},
           {"movingSpeed", 2},
           {"rightSpeedRate", 0.01},
           {"upperSpeedRate", 0.005}},
          {-5.23f, 1, 0});
    const auto& backdrop = world.Get<TitleBackgroundImage>("TitleBackgroundImage");
    // The start multiplies each rate by the moving speed and turns its sign: 0.01 * 2 gives -0.02,
    // and 0.005 * 2 gives -0.01.
    EXPECT_FLOAT_EQ(backdrop.rightSpeedRate, -0.02f);
    EXPECT_FLOAT_EQ(backdrop.upperSpeedRate, -0.01f);
    // One step takes x from -5.23 to -5.25, just past the point where the fade begins.
    Steps(1);  // now left of -5.244022: the first step of the fade
    EXPECT_FLOAT_EQ(Alpha(), 0.99f);
    Steps(99);
    EXPECT_GT(Alpha(), 0) << "single-precision steps of 0.01 stay just above 0 after 100";
    EXPECT_LT(At().x, -5.244022f);
    // Step 101 brings the alpha down to 0 or below, which triggers the jump. The position equals
    // the jump point exactly, so no drift is added in that same step.
    Steps(1);
    EXPECT_EQ(At(), TitleBackgroundImage::kJumpPoint);
    // The way back takes 101 steps too, again because of single-precision rounding.
    Steps(100);
    EXPECT_LT(Alpha(), 1);
    Steps(1);
    EXPECT_GE(Alpha(), 1);
    const float full = Alpha();
    Steps(10);
    EXPECT_EQ(Alpha(), full) << "the fade-in stops once it is full";
}

TEST_F(BackdropTest, DriftingRightFromTheLeftFadesOnceThenDriftsOnForEver) {
    // With `towardRightUpViewing` off the rate keeps its sign, so the image moves right by 0.05 a
    // step. It starts left of the fade point and after 101 steps is only at about -14.95, so the
    // fade runs to its end.
    Start({{"type", "TitleBackgroundImage"},
           {"movingSpeed", 1},
           {"towardRightUpViewing", false},
           {"rightSpeedRate", 0.05},
           {"upperSpeedRate", 0}},
          {-20, 0, 0});
    Steps(101);
    EXPECT_EQ(At(), TitleBackgroundImage::kJumpPoint);
    // 500 steps of 0.05 carry it 25 units right of the jump point, with no second fade on the way.
    Steps(500);
    EXPECT_GE(Alpha(), 1);
    EXPECT_GT(At().x, 20);
}

TEST(DebugText, ShowsTheFixedStep) {
    // The component's `text` field names the very object it sits on, so the result is read from
    // that object's own Text.
    testing::TestWorld world;
    world.WriteScene("Debug",
                     {{"objects",
                       {{{"name", "TextTimeDelta"},
                         {"components",
                          {{{"type", "UiRect"}},
                           {{"type", "Text"}},
                           {{"type", "PlayerPositionForDebug"}, {"text", "@TextTimeDelta"}}}}}}}});
    world.Start("Debug");
    world.RunFrames(2, 0.02);
    EXPECT_EQ(world.Get<Text>("TextTimeDelta").text, "TimeDelta: 0.02");
}

}  // namespace
}  // namespace deflect
