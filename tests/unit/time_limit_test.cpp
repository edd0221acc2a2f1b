/*
 * Runs the level countdown, and the rising survival score, in a scene with just the ball and the
 * text that shows the time. The scene's name selects the starting time, so each test picks a level
 * with a handy value, such as Level_2 with 15 seconds. The number runs only while the ball's
 * isGravityExistent is set, which the tests switch by hand in place of a launch. A time-out goes
 * through the onTimeOut hook that Start installs.
 */
#include "game/rules/time_limit.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "app/run_services.h"
#include "game/ball/player.h"
#include "platform/emulated/emulated_game_services.h"
#include "platform/log/log.h"
#include "platform/ui/text.h"
#include "tests/support/test_world.h"

namespace deflect {
namespace {
using nlohmann::json;

// The text is given blue here so that a test can tell whether the component replaces the scene's
// colour: levels do, survival mode keeps it.
json CountdownScene() {
    return {{"objects",
             {{{"name", "Player"},
               {"tag", "Players"},
               {"components", {{{"type", "Sprite"}}, {{"type", "Player"}}}}},
              {{"name", "TextTimeLeft"},
               {"components",
                {{{"type", "UiRect"}},
                 {{"type", "Text"}, {"color", {0, 0, 1, 1}}},
                 {{"type", "TimeLimit"}}}}}}}};
}

class TimeLimitTest : public ::testing::Test {
protected:
    explicit TimeLimitTest(Config config = {}) : world(std::move(config)) {}
    void Start(const std::string& scene) {
        world.WriteScene(scene, CountdownScene());
        world.Start(scene);
        // The component exists only once the scene has started, so the hook is set after that.
        countdown().onTimeOut = [this] {
            ++timeOuts;
            // Counted inside the hook, which lets a test prove that the achievement was unlocked
            // before the ball is destroyed.
            achievementsBeforeDestruction = TimeOutUnlocks();
            ball().isGravityExistent = ball().isPlayerAlive = false;
        };
    }
    TimeLimit& countdown() { return world.Get<TimeLimit>("TextTimeLeft"); }
    Text& text() { return world.Get<Text>("TextTimeLeft"); }
    Player& ball() { return world.Get<Player>("Player"); }
    int TimeOutUnlocks() {
        const auto& calls = services.emulatedGameServices().Calls();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [](const json& call) {
            return call["op"] == "UnlockAchievement" && call["id"] == "achievement_time_out";
        }));
    }

    testing::TestWorld world;
    // Refers into world, so it must stay declared after it: members are initialised in the order
    // of declaration.
    RunServices& services = world.services();
    int timeOuts = 0;
    int achievementsBeforeDestruction = 0;
};

TEST_F(TimeLimitTest, FindsTheBallAndStartsFromTheSceneTime) {
    Start("Level_4");
    // The scene gives TimeLimit no references, so it must have found the ball by itself.
    EXPECT_EQ(countdown().playerReference.object, &world.Object("Player"));
    EXPECT_EQ(countdown().playerScriptReference.component, &ball());
    EXPECT_FALSE(countdown().isSurvivalMode);
    EXPECT_EQ(countdown().gradeCriteria.size(), 31u);
    EXPECT_EQ(text().text, "Time 0:01");
}

TEST_F(TimeLimitTest, CountsOnlyWhileTheBallIsInPlay) {
    Start("Level_2");
    world.RunSeconds(1);
    EXPECT_EQ(countdown().timelimit, 15) << "before the launch";

    ball().isGravityExistent = true;
    world.RunSeconds(2.5);
    EXPECT_NEAR(countdown().timelimit, 12.5, 1e-3);
    // The display rounds up: 12.5 seconds left read as 13.
    EXPECT_EQ(text().text, "Time 0:13");

    ball().isGravityExistent = false;  // a clear
    world.RunSeconds(1);
    EXPECT_NEAR(countdown().timelimit, 12.5, 1e-3);

    ball().isGravityExistent = true;
    world.engine().time().timeScale = 0.5f;
    // Two seconds at half speed take off one: 12.5 - 1 = 11.5.
    world.RunSeconds(2);
    EXPECT_NEAR(countdown().timelimit, 11.5, 1e-3) << "runs in scaled time";
}

TEST_F(TimeLimitTest, TurnsRedInTheLastTenSeconds) {
    Start("Level_1");
    EXPECT_EQ(text().color, TimeLimit::kColor);
    struct Case {
        float timeLeft;
        Color color;
    };
    // Ten itself is already red. The last case goes back above ten to show that the colour follows
    // the time and does not stick. The ball is not in play, so the frame leaves the set time
    // alone.
    const Case cases[] = {{10.01f, TimeLimit::kColor},
                          {10, TimeLimit::kLastSecondsColor},
                          {3, TimeLimit::kLastSecondsColor},
                          {11, TimeLimit::kColor}};
    for (const Case& c : cases) {
        countdown().timelimit = c.timeLeft;
        world.RunFrames(1);
        EXPECT_EQ(text().color, c.color) << c.timeLeft;
    }
}

TEST_F(TimeLimitTest, TimeOutDestroysTheBallOnceAboutOneSecondAfterLaunch) {
    Start("Level_4");
    ball().isGravityExistent = true;
    world.RunFrames(58);
    EXPECT_EQ(timeOuts, 0);
    // The time runs out somewhere in these three frames; the gap leaves room for rounding in the
    // summed frame times.
    world.RunFrames(3);
    EXPECT_EQ(timeOuts, 1);
    EXPECT_EQ(achievementsBeforeDestruction, 1) << "the achievement comes first";
    EXPECT_EQ(text().text, "Time 0:00");
    world.RunSeconds(1);
    EXPECT_EQ(timeOuts, 1);
    EXPECT_EQ(TimeOutUnlocks(), 1);
}

TEST_F(TimeLimitTest, TimeOutWaitsForALiveBall) {
    Start("Level_4");
    ball().isPlayerAlive = false;  // destroyed by a hazard before the time ran out
    countdown().timelimit = 0;
    world.RunSeconds(0.5);
    EXPECT_EQ(timeOuts, 0);
    EXPECT_EQ(TimeOutUnlocks(), 0);
}

TEST_F(TimeLimitTest, ClearGradeReadsTheFrozenTime) {
    Start("Level_1");
    // More time left earns the better grade; on this level the step from B to A lies between 31
    // and 33 seconds.
    countdown().timelimit = 31;
    EXPECT_EQ(countdown().GradeOfActiveScene(), "B");
    countdown().timelimit = 33;
    EXPECT_EQ(countdown().GradeOfActiveScene(), "A");
}

TEST_F(TimeLimitTest, ASceneWithoutTimeLimitNeverTimesOut) {
    Start("Arena");
    world.RunSeconds(0.5);
    // A scene name without a limit is marked by this flag and reported in the log, and does not
    // end the level.
    EXPECT_FALSE(countdown().hasStartingTime);
    EXPECT_EQ(timeOuts, 0);
    const auto& lines = Log::Lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("no time limit for scene 'Arena'") != std::string::npos;
    }));
}

TEST_F(TimeLimitTest, SurvivalScoreCountsUpTenPerSecondInItsOwnColour) {
    Start("SurvivalMode_0");
    EXPECT_TRUE(countdown().isSurvivalMode);
    EXPECT_EQ(text().text, "Score 10");
    ball().isGravityExistent = true;
    world.RunSeconds(1);
    // The score starts at 10 and gains ten in one second.
    EXPECT_NEAR(countdown().timelimit, 20, 1e-3);
    ball().isGravityExistent = false;
    countdown().timelimit = 1234.2f;
    world.RunFrames(1);
    // Rounded up like the time, 1234.2 becomes 1235, and the thousands are grouped.
    EXPECT_EQ(text().text, "Score 1,235");
    EXPECT_EQ(text().color, (Color{0, 0, 1, 1}));
}

class TimeLimitInGermanTest : public TimeLimitTest {
protected:
    // Static because the base class is built from it before this object's own part exists.
    static Config German() {
        Config config;
        config.culture = "de-DE";
        return config;
    }
    TimeLimitInGermanTest() : TimeLimitTest(German()) {}
};

TEST_F(TimeLimitInGermanTest, SurvivalScoreUsesTheCultureDigitGroups) {
    Start("SurvivalMode_0");
    countdown().timelimit = 12345.5f;
    world.RunFrames(1);
    // 12345.5 rounds up to 12346, and German groups digits with a full stop.
    EXPECT_EQ(text().text, "Score 12.346");
}

}  // namespace
}  // namespace deflect
