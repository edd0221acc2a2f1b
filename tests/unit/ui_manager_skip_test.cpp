/*
 * Checks the panel that offers a reward ad for skipping a level: its Yes button's label and
 * whether it can be pressed. The tests write a cooldown into the world's settings, open the panel
 * through the UI manager and run a frame, since the label and button are compared after the
 * frame's update. A last test presses Yes on two platforms and compares the telemetry posts.
 */
#include <chrono>

#include <gtest/gtest.h>

#include "game/services/reward_ad_cooldown.h"
#include "tests/unit/level_screen_fixture.h"

namespace deflect {
namespace {

class LevelScreenSkipTest : public LevelScreenTest {
protected:
    void SetUp() override {
        LevelScreenTest::SetUp();
        Start("Level_7");
    }
    // A cooldown that leaves `left` plus less than a second, the stored text keeping seconds.
    void CooldownLeft(std::chrono::seconds left) {
        const auto now = world.engine().Now();
        const auto nextSecond = std::chrono::ceil<std::chrono::seconds>(now);
        WriteRewardAdCooldown(world.settings(), nextSecond + left);
    }
    void OpenPanel() {
        ui().OnOffPanelAskingRewardAD();
        world.RunFrames(1);
    }
    std::string Label() {
        return world.Get<Text>("TextYesChangeableToTimeLeftToShowNextRewardAD").text;
    }
    bool YesEnabled() { return Enabled("BtYesToSkipOnPanelWantSkip"); }
};

TEST_F(LevelScreenSkipTest, ARunningCooldownCountsDownOnTheDisabledYesButton) {
    using namespace std::chrono_literals;
    // The label's parts are not padded, and whole days drop out of the hours: 26 h 3 s reads
    // 2:0:3, as 26 - 24 = 2.
    const struct {
        std::chrono::seconds left;
        const char* label;
    } cases[] = {{1h + 20min, "1:20:0"}, {2h + 5min + 9s, "2:5:9"}, {26h + 3s, "2:0:3"}};
    OpenPanel();
    for (const auto& c : cases) {
        CooldownLeft(c.left);
        world.RunFrames(1);
        EXPECT_EQ(Label(), c.label);
        EXPECT_FALSE(YesEnabled()) << c.label;
    }
}

TEST_F(LevelScreenSkipTest, APassedCooldownOffersTheAdAgain) {
    // Disabled beforehand, so the test passes only if opening the panel enables the button again.
    world.Get<Button>("BtYesToSkipOnPanelWantSkip").interactable = false;
    CooldownLeft(std::chrono::seconds(-10));
    OpenPanel();
    EXPECT_EQ(Label(), "Yes");
    EXPECT_TRUE(YesEnabled());
}

TEST_F(LevelScreenSkipTest, TheClosedPanelAndNoCooldownChangeNothing) {
    OpenPanel();
    EXPECT_TRUE(Shown("PanelAskingWatchingRewardAD"));
    EXPECT_EQ(Label(), "Yes") << "as the scene has it";
    ui().OnOffPanelAskingRewardAD();
    EXPECT_FALSE(Shown("PanelAskingWatchingRewardAD"));
    // With the panel closed, even ten minutes of cooldown must leave label and button untouched.
    CooldownLeft(std::chrono::seconds(600));
    world.RunFrames(1);
    EXPECT_EQ(Label(), "Yes");
    EXPECT_TRUE(YesEnabled());
}

TEST_F(LevelScreenSkipTest, YesOffAndroidOnlyPostsTheRequest) {
    ui().BtShowRewardAD();
    EXPECT_TRUE(YesEnabled());
    world.engine().app().platform = "android";
    ui().BtShowRewardAD();
    EXPECT_FALSE(YesEnabled());
    // Both presses post the same fields; the platform decides just whether the button is disabled.
    const json post = {{"comColumn", "4"}, {"comRow", "7"}};
    EXPECT_EQ(services.telemetry().Posts(), std::vector<json>({post, post}));
}

}  // namespace
}  // namespace deflect
