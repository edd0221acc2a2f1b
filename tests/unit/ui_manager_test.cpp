/*
 * Follows the clear and death panels from the end of a level to the moment their buttons work.
 * Either panel appears half a real second after the event. The clear panel then runs a tally that
 * moves the bar, the seconds and the grade letter up from C in ticks, and enables its buttons when
 * that is done. The tests count frames of a sixtieth of a second to check this timing, and read
 * the bar, letter and sounds at the end.
 */
#include "game/level_screen/ui_manager.h"

#include <gtest/gtest.h>

#include "tests/unit/level_screen_fixture.h"

namespace deflect {
namespace {

using UIManagerTest = LevelScreenTest;

TEST_F(UIManagerTest, PanelsAndClearButtonsStartHiddenAndDisabled) {
    Start("Level_7");
    EXPECT_FALSE(Shown("PanelClear"));
    EXPECT_FALSE(Shown("PanelDeath"));
    for (const char* button :
         {"BtRetryOfPanelClear", "BtLevelSelectOfPanelClear", "BtGoToNextLevelOfPanelClear"})
        EXPECT_FALSE(Enabled(button)) << button;
}

TEST_F(UIManagerTest, DeathPanelShowsHalfARealSecondLater) {
    Start("Level_7");
    world.engine().time().timeScale = 0;  // real time, so a pause does not hold it back
    ui().OnOffPanelDeath();
    // 29 frames are about 0.48 s, and the 30th completes the half second.
    world.RunFrames(29);
    EXPECT_FALSE(Shown("PanelDeath"));
    world.RunFrames(1);
    EXPECT_TRUE(Shown("PanelDeath"));
    EXPECT_FALSE(Shown("PanelClear"));
}

TEST_F(UIManagerTest, ClearPanelShowsHalfARealSecondLaterWithTheBarAtItsStart) {
    Start("Level_7");
    world.engine().time().timeScale = 0;
    // A width left over from elsewhere, to show that the tally does not start from whatever the
    // bar held.
    world.Get<UiRect>("ProgressBarGaugeReference").size.x = 300;
    Clear(12);
    EXPECT_EQ(services.telemetry().Posts(),
              std::vector<json>({{{"comColumn", "6"}, {"comRow", "7"}}}))
        << "posted at once";
    world.RunFrames(29);
    EXPECT_FALSE(Shown("PanelClear"));
    world.RunFrames(1);
    EXPECT_TRUE(Shown("PanelClear"));
    EXPECT_EQ(ui().sceneNumber, 7);
    EXPECT_EQ(ui().gaugeValue, 39);
    EXPECT_EQ(grade().color, UIManager::kGradeCColor);
    EXPECT_EQ(grade().text, "C");
}

TEST_F(UIManagerTest, TickPaceFollowsTheTimeLeft) {
    struct Case {
        float timeLeft;
        float pause;
    };
    // Both limits belong to the faster side: 15 already gets the shortest pause and 10 the middle
    // one, while 9.9 falls to the longest.
    for (const Case& c : {Case{15, 0.008f}, Case{40, 0.008f}, Case{12, 0.01f}, Case{10, 0.01f},
                          Case{9.9f, 0.03f}, Case{2, 0.03f}}) {
        Start("Level_7");
        Clear(c.timeLeft);
        // The panel opens at frame 30, and one more frame lets the tally choose its pace.
        world.RunFrames(31);
        EXPECT_EQ(ui().timeDeltaForYieldReturn, c.pause) << c.timeLeft;
    }
}

TEST_F(UIManagerTest, AClearAtTheAThresholdStepsThroughBToA) {
    Start("Level_7");  // B from 3, A from 18
    // Exactly 18 must reach A, so the limit itself counts. The letter passes through B on the way,
    // which gives two sounds, one for each change of grade.
    Clear(18);
    world.RunFrames(31);
    EXPECT_EQ(grade().text, "C");
    FramesUntilButtons();
    EXPECT_EQ(grade().text, "A");
    EXPECT_EQ(grade().color, UIManager::kGradeAColor);
    EXPECT_TRUE(ui().reachedB);
    EXPECT_EQ(Sounds(), 2);
    EXPECT_EQ(world.Get<UiRect>("ProgressBarGaugeReference").size.x, 444);
    EXPECT_EQ(world.Get<Text>("TextSecondsLeftReference").text, "You left 18 seconds!");
    EXPECT_EQ(ui().timeleftToShow, 18);
}

TEST_F(UIManagerTest, AClearBelowBKeepsTheCLetterAndPlaysNothing) {
    Start("Level_7");
    Clear(2.5f);
    FramesUntilButtons();
    EXPECT_EQ(grade().text, "C");
    EXPECT_EQ(grade().color, UIManager::kGradeCColor);
    EXPECT_EQ(Sounds(), 0);
    EXPECT_EQ(world.Get<Text>("TextSecondsLeftReference").text, "You left 3 seconds!");
    // The bar stops at the first step past 39 + 2.5 / 18 of its travel.
    const float bar = world.Get<UiRect>("ProgressBarGaugeReference").size.x;
    // The bar travels from 39 to 444, which is 405. The share of 2.5 / 18 is 56.25, so the target
    // is 95.25. Steps of a hundredth, 4.05 each, pass it at the 14th with 95.7.
    EXPECT_GE(bar, ui().locationToReach);
    EXPECT_LT(bar, ui().locationToReach + UIManager::kGaugePerHundredth);
}

TEST_F(UIManagerTest, AClearPastAFillsTheBarAndCountsOnToTheTimeLeft) {
    Start("Level_7");
    Clear(30.2f);
    FramesUntilButtons();
    EXPECT_EQ(grade().text, "A");
    // 30.2 is far past the 18 needed for A, so the bar stops at its full width while the seconds
    // go on to 31, rounded up.
    EXPECT_EQ(world.Get<UiRect>("ProgressBarGaugeReference").size.x, 444);
    EXPECT_EQ(world.Get<Text>("TextSecondsLeftReference").text, "You left 31 seconds!");
}

TEST_F(UIManagerTest, ButtonsWorkOnlyAfterTheTallyInRealTime) {
    Start("Level_7");
    world.engine().time().timeScale = 0;
    Clear(2.5f);  // 14 ticks of 0.03 s, each two frames at 60 frames a second
    // 30 frames until the panel opens, then 14 ticks of two frames each. One frame lasts only
    // 0.0167 s, so a pause of 0.03 s needs a second one.
    world.RunFrames(30 + 28);
    EXPECT_FALSE(Enabled("BtRetryOfPanelClear"));
    EXPECT_EQ(ui().timeleftToShow, 2.5f);
    // then 0.2 s before the buttons
    EXPECT_EQ(FramesUntilButtons(), 12);
    EXPECT_TRUE(Enabled("BtLevelSelectOfPanelClear"));
    EXPECT_TRUE(Enabled("BtGoToNextLevelOfPanelClear"));
}

TEST_F(UIManagerTest, TheLastLevelHasNoNextLevel) {
    // The number of stages decides which level is the last, so Level_12 has no next level when
    // there are only 12.
    for (auto [scene, stages] : {std::pair{"Level_30", 30}, std::pair{"Level_12", 12}}) {
        Start(scene, stages);
        Clear(12);
        FramesUntilButtons();
        EXPECT_TRUE(Enabled("BtRetryOfPanelClear")) << scene;
        EXPECT_TRUE(Enabled("BtLevelSelectOfPanelClear")) << scene;
        EXPECT_FALSE(Enabled("BtGoToNextLevelOfPanelClear")) << scene;
    }
}

TEST_F(UIManagerTest, ASceneWithoutCriteriaShowsThePanelAndLetsThePlayerLeave) {
    Start("Arena");
    Clear(5);
    // There is no tally to wait for without criteria, so the buttons work in the same frame that
    // opens the panel.
    world.RunFrames(30);
    EXPECT_TRUE(Shown("PanelClear"));
    EXPECT_TRUE(Enabled("BtRetryOfPanelClear"));
    EXPECT_FALSE(Enabled("BtGoToNextLevelOfPanelClear"));
}

}  // namespace
}  // namespace deflect
