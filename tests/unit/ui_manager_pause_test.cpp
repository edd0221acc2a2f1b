/*
 * Exercises the pause side of the level screen: the pause panel, the two-second resume countdown,
 * the how-to-play panel, difficulty and captions. The tests act through buttons, queued input or
 * ui() and then read which objects are shown and the engine's timeScale, which is 0 while the
 * level is held. OnOffPanelPause opens the panel on one call and on the next starts the countdown,
 * so a test has to run a little over two seconds before it expects the speed back. The difficulty
 * must be stored before the scene starts, which StartAt takes care of.
 */
#include <gtest/gtest.h>

#include "game/rules/settings_keys.h"
#include "tests/unit/level_screen_fixture.h"

namespace deflect {
namespace {

class LevelScreenPauseTest : public LevelScreenTest {
protected:
    void StartAt(int32_t difficulty, const std::string& scene = "Level_7") {
        world.settings().SetInt(keys::kDifficulty, difficulty);
        Start(scene);
    }
    Player& ball() { return world.Get<Player>("Player"); }
    float timeScale() { return world.engine().time().timeScale; }
    std::string Digit() { return world.Get<Text>("TextResumeWaitingOfPanelPause").text; }
    float Ring() { return world.Get<Image>("WaitingGaugeCircleOfPanelPause").fillAmount; }
};

TEST_F(LevelScreenPauseTest, TheLevelStartsAtItsDifficultyWithItsLabel) {
    const struct {
        int32_t stored;
        float scale;
        // The stored numbers do not follow the speeds: 0 is normal at 0.7, 1 is hard at full speed
        // and 2 is easy at 0.5.
        const char* label;
    } cases[] = {{0, 0.7f, "ImageTextNormal"}, {1, 1, "ImageTextHard"}, {2, 0.5f, "ImageTextEasy"}};
    for (const auto& c : cases) {
        // Clears the speed left by the case before, which could otherwise hide a start that sets
        // nothing.
        world.engine().time().timeScale = 1;
        StartAt(c.stored);
        EXPECT_FLOAT_EQ(timeScale(), c.scale) << c.stored;
        // Checks all three labels, so that exactly one is shown.
        for (const char* label : {"ImageTextNormal", "ImageTextHard", "ImageTextEasy"})
            EXPECT_EQ(Shown(label), std::string(label) == c.label) << c.stored << label;
    }
}

TEST_F(LevelScreenPauseTest, AnUnknownDifficultyLeavesTheSpeedAsItWas) {
    // 0.9 is the speed of no difficulty, so finding it again proves that nothing replaced it.
    world.engine().time().timeScale = 0.9f;
    StartAt(7);
    EXPECT_FLOAT_EQ(timeScale(), 0.9f);
}

// A resume, or closing the how-to-play panel, once left such a level at time scale 0.
TEST_F(LevelScreenPauseTest, AnUnknownDifficultyGetsItsSpeedBackAfterAPauseAndTheHowToPlayPanel) {
    world.engine().time().timeScale = 0.9f;
    StartAt(-1);
    ui().OnOffPanelPause();
    ASSERT_EQ(timeScale(), 0);
    ui().OnOffPanelPause();
    world.RunSeconds(2.1);
    EXPECT_FALSE(Shown("PanelPause"));
    EXPECT_FLOAT_EQ(timeScale(), 0.9f);

    // The difficulty is still -1 and the speed 0.9 from above; this time the panel holds the level
    // from its start, and closing it has to bring back the speed from before.
    StartWith("Level_1", {{"panelHowToPlay", "@PanelHowToPlay"}},
              json::array({{{"prefab", "PanelHowToPlay"}}}));
    ASSERT_EQ(timeScale(), 0);
    world.Get<Button>("BtOnOffPanelHowToPlay").Click();
    EXPECT_FLOAT_EQ(timeScale(), 0.9f);
}

TEST_F(LevelScreenPauseTest, ResumingCountsTwoThenOneInRealTimeThenRestoresTheSpeed) {
    StartAt(0);
    ui().OnOffPanelPause();
    EXPECT_TRUE(Shown("PanelPause"));
    EXPECT_EQ(timeScale(), 0);
    ui().OnOffPanelPause();
    EXPECT_FALSE(Shown("CenterPanelOfPanelPause"));
    EXPECT_TRUE(Shown("PanelCircleResumeWaitingOfPanelPause"));
    // Game time stands still at scale 0, so the countdown can advance only in real time.
    world.RunSeconds(0.5);
    EXPECT_EQ(Digit(), "2");
    // The ring fills once over both seconds: 0.5 of 2 is a quarter.
    EXPECT_NEAR(Ring(), 0.25f, 0.02f);
    world.RunSeconds(1);
    EXPECT_EQ(Digit(), "1");
    EXPECT_EQ(timeScale(), 0);
    EXPECT_TRUE(ui().onPanelPause) << "still paused while resuming";
    // This makes 0.5 + 1 + 0.6 = 2.1 seconds since the resume began.
    world.RunSeconds(0.6);
    EXPECT_FALSE(Shown("PanelPause"));
    EXPECT_FLOAT_EQ(timeScale(), 0.7f);
    EXPECT_FALSE(ui().onPanelPause);
    // The ring and the centre panel have to be back in their first state, ready for the next
    // pause.
    EXPECT_EQ(Ring(), 0);
    EXPECT_TRUE(Shown("CenterPanelOfPanelPause"));
}

TEST_F(LevelScreenPauseTest, AtTwentyFramesASecondTheCountdownStillLastsTwoSeconds) {
    // Each frame is two ticks of the countdown long.
    constexpr double kSlowFrame = 1.0 / 20;
    StartAt(0);
    ui().OnOffPanelPause();
    ui().OnOffPanelPause();
    // 39 frames of 0.05 s are 1.95 s. A countdown that took one tick per frame would last about
    // four seconds at this rate and fail the check after 41 frames.
    world.RunFrames(39, kSlowFrame);
    EXPECT_TRUE(Shown("PanelPause")) << "1.95 s in";
    EXPECT_EQ(timeScale(), 0);
    world.RunFrames(2, kSlowFrame);
    EXPECT_FALSE(Shown("PanelPause")) << "2.05 s in";
    EXPECT_FLOAT_EQ(timeScale(), 0.7f);
}

TEST_F(LevelScreenPauseTest, ThePauseButtonWorksOnlyWhileTheBallIsInPlay) {
    StartAt(1);
    EXPECT_FALSE(world.Get<Button>("BtPause").interactable);
    ball().isGravityExistent = true;
    // The button follows the ball's state in a frame, not at the moment the flag is set.
    world.RunFrames(1);
    EXPECT_TRUE(world.Get<Button>("BtPause").interactable);
}

TEST_F(LevelScreenPauseTest, TheBackKeyPausesOnlyOnAndroidWithTheBallInPlay) {
    const struct {
        const char* platform;
        bool inPlay;
        bool pauses;
    } cases[] = {{"android", true, true}, {"android", false, false}, {"desktop", true, false}};
    for (const auto& c : cases) {
        world.engine().app().platform = c.platform;
        StartAt(1);
        ball().isGravityExistent = c.inPlay;
        world.engine().input().QueueBack();
        world.RunFrames(1);
        EXPECT_EQ(Shown("PanelPause"), c.pauses) << c.platform << c.inPlay;
    }
}

TEST_F(LevelScreenPauseTest, LookingAwayPausesARunningLevelOnEveryPlatformAndNeverResumesIt) {
    // The last case is paused already. Looking away must not act as a second press there, since
    // that would start the resume countdown and let the level run on unwatched.
    const struct {
        const char* platform;
        bool inPlay;
        bool pausedBefore;
        bool paused;
    } cases[] = {{"desktop", true, false, true},
                 {"android", true, false, true},
                 {"android", false, false, false},
                 {"android", true, true, true}};
    for (const auto& c : cases) {
        world.engine().app().platform = c.platform;
        StartAt(1);
        ball().isGravityExistent = c.inPlay;
        if (c.pausedBefore) ui().OnOffPanelPause();
        world.engine().input().QueueAway();
        world.RunFrames(1);
        EXPECT_EQ(Shown("PanelPause"), c.paused) << c.platform << c.inPlay << c.pausedBefore;
        // No resume countdown started: the panel waits for the player.
        world.RunSeconds(2.5);
        EXPECT_EQ(Shown("PanelPause"), c.paused) << c.platform << c.inPlay << c.pausedBefore;
        // Checks both directions: a paused level stands still, and one that was not paused keeps
        // running.
        EXPECT_EQ(timeScale() == 0, c.paused) << c.platform << c.inPlay << c.pausedBefore;
    }
}

TEST_F(LevelScreenPauseTest, ChangingDifficultyWhilePausedShowsAtOnceAndTakesEffectOnResume) {
    StartAt(0);
    ui().OnOffPanelPause();
    ui().ChangeDifficulty();
    EXPECT_EQ(world.settings().GetInt(keys::kDifficulty), 1);
    EXPECT_TRUE(Shown("ImageTextHard"));
    EXPECT_FALSE(Shown("ImageTextNormal"));
    // The new label shows at once, but the speed must stay 0 until the resume, or the level would
    // run behind the panel.
    EXPECT_EQ(timeScale(), 0);
    // The row is 1 like the new difficulty, not 7 like the level. The whole list is compared, so
    // starting the level must not have posted anything itself.
    EXPECT_EQ(services.telemetry().Posts(),
              std::vector<json>({{{"comColumn", "12"}, {"comRow", "1"}}}));
    ui().OnOffPanelPause();
    world.RunSeconds(2.1);
    EXPECT_FLOAT_EQ(timeScale(), 1);
}

TEST_F(LevelScreenPauseTest, PanelsAreCaptionedWithTheLevelNumber) {
    StartAt(1, "Level_12");
    world.RunFrames(1);
    EXPECT_EQ(world.Get<Text>("TextLevelInfoOnPanelPause").text, "Level 12");
    EXPECT_EQ(world.Get<Text>("TextLevelInfoOnPanelClear").text, "Level 12 Clear!!");
    EXPECT_EQ(world.Get<Text>("TextLevelInfoOnPanelDeath").text, "Level 12");
}

TEST_F(LevelScreenPauseTest, NeitherTheLastLevelNorSurvivalCanBeSkipped) {
    // Level_29 is the control case: it shows that the button is not simply disabled everywhere.
    for (auto [scene, skippable] : {std::pair{"Level_30", false}, std::pair{"Level_29", true},
                                    std::pair{"SurvivalMode_0", false}}) {
        StartAt(1, scene);
        EXPECT_EQ(world.Get<Button>("BtWantSkipOnDeathPanel").interactable, skippable) << scene;
    }
}

TEST_F(LevelScreenPauseTest, TheHowToPlayPanelHoldsTheLevelUntilItIsClosed) {
    world.settings().SetInt(keys::kDifficulty, 2);
    StartWith("Level_1",
              {{"panelHowToPlay", "@PanelHowToPlay"}, {"tutorialVideo", "@TutorialVideo"}},
              json::array({{{"prefab", "PanelHowToPlay"}}}));
    EXPECT_TRUE(Shown("PanelHowToPlay"));
    EXPECT_EQ(timeScale(), 0);
    // The video takes the speed of the easy difficulty, 0.5, although the level itself is held at
    // 0.
    EXPECT_FLOAT_EQ(world.Get<VideoPlayer>("TutorialVideo").playbackSpeed, 0.5f);
    // Taken as a starting point because the count may not be 0 here; closing the panel must add
    // exactly one release.
    const int releases = world.engine().app().assetReleases;
    world.Get<Button>("BtOnOffPanelHowToPlay").Click();
    EXPECT_FALSE(Shown("PanelHowToPlay"));
    EXPECT_FLOAT_EQ(timeScale(), 0.5f);
    EXPECT_EQ(world.engine().app().assetReleases, releases + 1);
}

TEST_F(LevelScreenPauseTest, SurvivalShowsItsScoreAndABeatenBestAlike) {
    world.settings().SetInt(keys::kBestSurvivalModeScore, 1200);
    StartWith("SurvivalMode_0", {{"textSurvivalModeBestScore", "@TextSurvivalModeBestScore"}},
              json::array({{{"name", "TextSurvivalModeBestScore"},
                            {"components", {{{"type", "UiRect"}}, {{"type", "Text"}}}}}}));
    world.RunFrames(1);
    EXPECT_EQ(world.Get<Text>("TextLevelInfoOnPanelPause").text, "SURVIVAL MODE");
    const struct {
        float score;
        const char* caption;
        const char* best;
    } cases[] = {{999.2f, "1,000", "Best score: 1,200"}, {1234.5f, "1,235", "Best score: 1,235"}};
    // Scores are rounded up. 999.2 shows as 1,000 and leaves the stored best of 1,200 standing;
    // 1234.5 shows as 1,235 and beats it, so both texts must give the same number.
    for (const auto& c : cases) {
        world.Get<TimeLimit>("TextTimeLeft").timelimit = c.score;
        world.RunFrames(1);
        EXPECT_EQ(world.Get<Text>("TextLevelInfoOnPanelDeath").text, c.caption);
        EXPECT_EQ(world.Get<Text>("TextSurvivalModeBestScore").text, c.best);
    }
}

}  // namespace
}  // namespace deflect
