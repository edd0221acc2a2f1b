/*
 * Covers leaving a level from the pause or death panel, either to load it again or to go to the
 * stage select. Such an exit takes effect at once on the ball, the buttons and the time scale,
 * while the scene itself loads only after a short wait. The tests compare the number of scene
 * loads before and after, and check what was posted and stored on the way.
 */
#include <gtest/gtest.h>

#include "game/rules/settings_keys.h"
#include "tests/unit/level_screen_fixture.h"

namespace deflect {
namespace {

class LevelScreenTransitionTest : public LevelScreenTest {
protected:
    void SetUp() override {
        LevelScreenTest::SetUp();
        // The exit loads this scene by name, so an empty one has to exist.
        world.WriteScene("StageSelectScene", {{"objects", json::array()}});
        world.settings().SetFloat(keys::kTermOfInterstitialAd, 10);
    }
    // Gives the ball a launch flag and a speed, so a test can tell that leaving the level really
    // stops it.
    void StartPlaying(const std::string& scene) {
        Start(scene);
        Player& ball = world.Get<Player>("Player");
        ball.isGravityExistent = true;
        ball.speedVector = {0.1f, 0.1f, 0};
    }
    std::string Scene() { return world.engine().ActiveScene().name; }
    int Loads() {
        int loads = 0;
        // Adds 1 for each matching event. The start of a scene is counted as well, so the tests
        // compare with a number taken beforehand.
        for (const json& event : world.events) loads += event["event"] == "scene-loaded";
        return loads;
    }
    float Counter() { return world.settings().GetFloat(keys::kInterstitialAdCount); }
};

TEST_F(LevelScreenTransitionTest, ARestartFromThePauseLeavesThePauseAtOnceWithTheBallHeld) {
    StartPlaying("Level_7");
    ui().OnOffPanelPause();
    const int before = Loads();
    ui().RestartThisSceneOnBasicPausePanel();
    EXPECT_EQ(world.engine().time().timeScale, 1);
    // Refers to the ball of the scene that is about to be replaced, so it may be read only until
    // the reload further down.
    const Player& ball = world.Get<Player>("Player");
    EXPECT_FALSE(ball.isGravityExistent);
    EXPECT_EQ(ball.speedVector.x, 0);
    for (const char* button :
         {"BtRestartOfPanelPause", "BtExitLevelOfPanelPause", "BtResumeOfPanelPause"})
        EXPECT_FALSE(Enabled(button)) << button;
    EXPECT_TRUE(Shown("LoadingCircleBtRetryOfPanelPause"));
    EXPECT_FLOAT_EQ(Counter(), 0.25f);
    EXPECT_EQ(services.telemetry().Posts(),
              std::vector<json>({{{"comColumn", "3"}, {"comRow", "7"}}}));
    world.RunSeconds(0.4);
    EXPECT_EQ(Loads(), before + 1) << "the level is loaded again";
    EXPECT_EQ(Scene(), "Level_7");
}

TEST_F(LevelScreenTransitionTest, ASurvivalRetryPostsNothingAddsNothingAndTakesTwiceTheWait) {
    StartPlaying("SurvivalMode_0");
    const int before = Loads();
    ui().RestartThisSceneOnBasicDeathPanel();
    EXPECT_TRUE(Shown("LoadingCircleBtRetryOfPanelDeath"));
    EXPECT_FALSE(Enabled("BtWantSkipOnDeathPanel"));
    // A level has loaded again within 0.4 s, but a survival scene must still be waiting at 0.75 s
    // and be loaded by 0.85 s.
    world.RunSeconds(0.75);
    EXPECT_EQ(Loads(), before);
    world.RunSeconds(0.1);
    EXPECT_EQ(Loads(), before + 1);
    EXPECT_TRUE(services.telemetry().Posts().empty());
    EXPECT_FALSE(world.settings().HasKey(keys::kInterstitialAdCount));
}

TEST_F(LevelScreenTransitionTest, LeavingForTheStageSelectRemembersTheThirdOfTheLevel) {
    const struct {
        const char* scene;
        // The expected values follow (level - 1) / 10 in whole numbers: 10 gives 0, 11 gives 1 and
        // 30 gives 2.
        int32_t third;  // -1: nothing stored
    } cases[] = {{"Level_1", 0},  {"Level_10", 0}, {"Level_11", 1},
                 {"Level_21", 2}, {"Level_30", 2}, {"SurvivalMode_0", -1}};
    for (const auto& c : cases) {
        // Removes the value of the previous case, which would otherwise hide an exit that stores
        // nothing.
        world.settings().DeleteKey(keys::kStageSelectInitialPosX);
        StartPlaying(c.scene);
        ui().ExitLevelOnBasicPausePanel();
        world.RunSeconds(0.45);
        EXPECT_EQ(Scene(), "StageSelectScene") << c.scene;
        if (c.third < 0)
            EXPECT_FALSE(world.settings().HasKey(keys::kStageSelectInitialPosX)) << c.scene;
        else
            EXPECT_EQ(world.settings().GetInt(keys::kStageSelectInitialPosX, -1), c.third)
                << c.scene;
    }
}

TEST_F(LevelScreenTransitionTest, ARawRestartReloadsAtOnceAtFullSpeed) {
    StartPlaying("Level_7");
    world.engine().time().timeScale = 0;
    const int before = Loads();
    ui().RawRestartThisScene();
    // A single frame is enough, with no wait as on the panels, even though the time scale was 0.
    world.RunFrames(1);
    EXPECT_EQ(Loads(), before + 1);
    EXPECT_EQ(Scene(), "Level_7");
}

}  // namespace
}  // namespace deflect
