// The ways through and out of a running level, through the binary: the interstitial pacing of a
// retry, next level and stage select with the stage-select third, the rewarded-ad skip and its
// cooldown, pause and resume, the difficulty button, a fresh installation's difficulty, and how
// a run reaches its first level.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/dump_reading.h"
#include "tests/support/level_moments.h"
#include "tests/support/run_deflect.h"
#include "tests/support/scripted_run.h"

namespace deflect::testing {
namespace {
using nlohmann::json;

// Most tests here script clicks, ad events and dumps at chosen seconds, play them in one run of
// the game, and then check what the run left behind: the named dumps, the final dump, the stored
// settings and the trace events. Settings are stored before the run starts, since each scenario
// depends on the state the game finds. Where a clear or a death has to come first,
// ClearButtonsReady or DeathPanelShown gives the moment of the first click and later times are
// offsets from it; the pause and first-level tests use fixed times.
const std::filesystem::path kScenes = std::filesystem::path(DEFLECT_SOURCE_DIR) / "scenes";

json Fields(const json& dump) {
    return DumpedFields(dump, "UiManagerScriptReference", "UIManager");
}

// The clear adds 1 to the counter, the retry 0.25 more, which meets the term of 10.
struct PacingCase {
    const char* platform;
    // Besides being the expected count, 0 ends the test early, as there is then no ad whose timing
    // could be checked.
    int interstitialsShown;
};

class RetryPacing : public ::testing::TestWithParam<PacingCase> {};

// The numbers run 8.75 stored, 9.75 after the clear, 10 after the retry. Meeting the term exactly
// is enough, and the counter goes back to 0 on both platforms, even on the one that shows no ad.
TEST_P(RetryPacing, ARetryFromTheClearPanelThatMeetsTheTermResetsTheCounter) {
    ScriptedRun flow;
    flow.platform = GetParam().platform;
    flow.Set("Difficulty", "int", "1");
    // Marks the player as a returning one, so the start-up does not touch the stored 8.75 the sums
    // below begin from.
    flow.Set("WhetherUserPlayedMoreThanOnce", "bool", "1");
    flow.Set("InterstitialAdCount", "float", "8.75");
    flow.Set("TermOfInterstitialAd", "float", "10");
    const double click = ClearButtonsReady("Level_7");
    // The two dumps sit a tenth of a second either side of the click, so the first shows the
    // clear's effect alone and the second shows the buttons while the reload is pending. The six
    // seconds after the click leave room for the 3 s ad, the 0.4 s wait and the second launch.
    flow.Run("Level_7",
             Solution("Level_7") + flow.Dump(click - 0.1, "cleared.json") +
                 At(click, "click BtRetryOfPanelClear") + flow.Dump(click + 0.1, "pressed.json"),
             click + 6);

    EXPECT_EQ(flow.Read("cleared.json")["settings"]["InterstitialAdCount"],
              json({{"float", 9.75}}));
    const json pressed = flow.Read("pressed.json");
    // Once retry is pressed, the other way out of the panel is disabled and the pressed button
    // shows its loading circle.
    EXPECT_FALSE(Interactable(pressed, "BtGoToNextLevelOfPanelClear"));
    EXPECT_TRUE(Active(pressed, "LoadingCircleBtRetryOfPanelClear"));
    EXPECT_EQ(flow.Setting("InterstitialAdCount"), json({{"float", 0}}));
    EXPECT_EQ(flow.Services(flow.end, "ShowInterstitial"), GetParam().interstitialsShown);
    // The first load opens the level and the second is the retry's.
    const std::vector<double> loads = flow.LoadTimes("Level_7");
    ASSERT_EQ(loads.size(), 2u) << "the level is loaded again";
    if (GetParam().interstitialsShown == 0) return;
    std::vector<json> shows, closes;
    for (const json& call : flow.Events("service"))
        if (call["op"] == "ShowInterstitial") shows.push_back(call);
    for (const json& event : flow.Events("ad-event"))
        if (event["format"] == "Interstitial" && event["name"] == "closed") closes.push_back(event);
    ASSERT_EQ(shows.size(), 1u);
    ASSERT_EQ(closes.size(), 1u);
    // The ad suspends the game, as on a phone: the level was once reloaded, launched and lost
    // behind it. Whole frames: the wait rounds up to one, the load takes effect in the next.
    const double closed = closes[0]["realTime"];
    // 2.5 / 60 allows two frames and a half at 60 frames a second, about 0.042 s.
    EXPECT_NEAR(closed - shows[0]["realTime"].get<double>(), 3, 2.5 / 60) << "the ad's 3 s";
    // The 0.4 s wait is measured from the ad's closing. Counted from the click instead, the reload
    // would come behind the ad and this difference would be about -2.6.
    const double reloadAfter = loads[1] - closed;
    EXPECT_GE(reloadAfter, 0.4 - 1e-6);
    EXPECT_LE(reloadAfter, 0.4 + 2.5 / 60);
    const std::vector<json> launches = flow.Events("launch");
    ASSERT_EQ(launches.size(), 2u);
    EXPECT_GT(launches[1]["realTime"].get<double>(), loads[1]);
    // A death before the second launch would mean that the reloaded level had been running unseen.
    // The loop also passes when there is no death in the trace.
    for (const json& death : flow.Events("death"))
        EXPECT_GT(death["realTime"].get<double>(), launches[1]["realTime"].get<double>());
}

INSTANTIATE_TEST_SUITE_P(Platforms, RetryPacing,
                         ::testing::Values(PacingCase{"android", 1}, PacingCase{"desktop", 0}));

TEST(LevelFlow, LevelSelectFromTheClearPanelNeverShowsAnInterstitial) {
    ScriptedRun flow;
    flow.Set("Difficulty", "int", "1");
    flow.Set("WhetherUserPlayedMoreThanOnce", "bool", "1");
    flow.Set("InterstitialAdCount", "float", "9.75");
    const double click = ClearButtonsReady("Level_7");
    flow.Run("Level_7", Solution("Level_7") + At(click, "click BtLevelSelectOfPanelClear"),
             click + 1.5);
    EXPECT_EQ(flow.end["scene"], "StageSelectScene");
    EXPECT_EQ(flow.Services(flow.end, "ShowInterstitial"), 0);
    EXPECT_EQ(flow.Setting("InterstitialAdCount"), json({{"float", 10.75}})) << "due, untouched";
    // Level_7 is among the first ten levels, whose third is numbered 0.
    EXPECT_EQ(flow.Setting("StageSelectInitialPosX"), json({{"int", 0}}));
}

struct NextLevelCase {
    const char* level;
    const char* next;
    int stageSelectThird;  // stored 0 before
};

class NextLevel : public ::testing::TestWithParam<NextLevelCase> {};

// Level_10 ends a ten, so the stored third moves from 0 to 1. Level_11 already lies in the second
// ten, yet leaves the stored 0 alone: this button moves the value on only when a ten is completed
// and does not work it out from the level.
TEST_P(NextLevel, LoadsTheFollowingLevelAndMovesTheStageSelectOnAfterATenth) {
    ScriptedRun flow;
    flow.Set("Difficulty", "int", "1");
    flow.Set("StageSelectInitialPosX", "int", "0");
    const double click = ClearButtonsReady(GetParam().level);
    flow.Run(GetParam().level,
             Solution(GetParam().level) + At(click, "click BtGoToNextLevelOfPanelClear"),
             click + 1.5);
    EXPECT_EQ(flow.end["scene"], GetParam().next);
    EXPECT_EQ(flow.Setting("StageSelectInitialPosX"), json({{"int", GetParam().stageSelectThird}}));
    // Only the last telemetry post is compared. Dropping the six characters of "Level_" leaves the
    // number, so Level_10 is expected to post row 10.
    EXPECT_EQ(flow.end["telemetry"].back(),
              json({{"comColumn", "5"}, {"comRow", std::string(GetParam().level).substr(6)}}));
}

INSTANTIATE_TEST_SUITE_P(Levels, NextLevel,
                         ::testing::Values(NextLevelCase{"Level_10", "Level_11", 1},
                                           NextLevelCase{"Level_11", "Level_12", 0}));

// Unlike the next-level button, this one derives the third from the level itself: 15 lies in the
// second ten, which is stored as 1 although no ten was just completed.
TEST(LevelFlow, LevelSelectFromTheDeathPanelRemembersTheThirdOfTheLevel) {
    ScriptedRun flow;
    flow.Set("Difficulty", "int", "1");
    const double shown = DeathPanelShown("Level_15");
    flow.Run("Level_15", At(shown, "click BtLevelSelectOfPanelDeath"), shown + 1);
    EXPECT_EQ(flow.end["scene"], "StageSelectScene");
    EXPECT_EQ(flow.Setting("StageSelectInitialPosX"), json({{"int", 1}}));
}

TEST(LevelFlow, AnEarnedRewardSkipsTheLevelAndHoldsTheNextSkipForThreeHours) {
    ScriptedRun flow;
    flow.Set("Difficulty", "int", "1");
    const double shown = DeathPanelShown("Level_7");
    // The reward comes 0.2 s after the Yes click that starts the ad.
    const double reward = shown + 0.4;
    // Level_8 loads just after the reward; its own death panel follows as it would from a start.
    const double again = reward + DeathPanelShown("Level_8") + 0.1;
    // The scripted clock jump stands in for three hours of waiting. The dumps on either side of it
    // show the same panel during the cooldown and after it.
    flow.Run("Level_7",
             At(shown, "click BtWantSkipOnDeathPanel") +
                 At(shown + 0.2, "click BtYesToSkipOnPanelWantSkip") +
                 At(reward, "ad reward") + At(again, "click BtWantSkipOnDeathPanel") +
                 flow.Dump(again + 0.1, "cooling.json") + At(again + 0.2, "clock +3h") +
                 flow.Dump(again + 0.3, "over.json"),
             again + 0.5, {"--clock", "2026-12-22T10:00:00"});

    const std::vector<double> level8 = flow.LoadTimes("Level_8");
    ASSERT_EQ(level8.size(), 1u);
    EXPECT_NEAR(level8[0], reward, 0.05);
    EXPECT_EQ(flow.Setting("SkippedLevels")["string"], "7");
    const std::string cooldown = flow.Setting("NextAvilabelTimeToShowRewardAD")["string"];
    // The first 17 characters reach to the colon after the minutes. The seconds are left out
    // because they depend on when the reward fell, which has to be within the first minute of the
    // run.
    EXPECT_EQ(cooldown.substr(0, 17), "2026-12-22T13:00:") << cooldown;

    const json cooling = flow.Read("cooling.json");
    EXPECT_EQ(cooling["scene"], "Level_8");
    // Only seconds have passed since the reward, so the time left is just under three hours and
    // its seconds are not compared.
    EXPECT_EQ(Label(cooling, "TextYesChangeableToTimeLeftToShowNextRewardAD").substr(0, 5),
              "2:59:");
    EXPECT_FALSE(Interactable(cooling, "BtYesToSkipOnPanelWantSkip"));
    const json over = flow.Read("over.json");
    EXPECT_EQ(Label(over, "TextYesChangeableToTimeLeftToShowNextRewardAD"), "Yes");
    EXPECT_TRUE(Interactable(over, "BtYesToSkipOnPanelWantSkip"));
}

// The ad on screen still plays, but the next one cannot be loaded: the skip is held for 30 s and
// the panel says the ad failed.
TEST(LevelFlow, ARewardedAdThatFailsToLoadHoldsTheSkipForThirtySecondsAndSaysSo) {
    ScriptedRun flow;
    flow.Set("Difficulty", "int", "1");
    // The clicks come a tenth of a second into a whole second, so the failure's second is sure.
    const double shown = std::ceil(DeathPanelShown("Level_7")) + 0.1;
    const double yes = shown + 0.2;
    flow.Run("Level_7",
             At(shown, "click BtWantSkipOnDeathPanel") + At(yes - 0.1, "ad fail-load") +
                 At(yes, "click BtYesToSkipOnPanelWantSkip") + At(yes + 0.2, "ad close") +
                 flow.Dump(yes + 0.3, "failed.json"),
             yes + 0.5, {"--clock", "2026-12-22T10:00:00"});

    // The load failed in the second the clicks fall in: 10:00:00 plus that, plus 30 seconds.
    const std::string cooldown = flow.Setting("NextAvilabelTimeToShowRewardAD")["string"];
    // With Yes at 5.3 this gives 35, hence 10:00:35. The minute is fixed in the expected text, so
    // the sum holds only while Yes falls in the first 30 seconds of the run.
    const int second = static_cast<int>(std::floor(yes)) + 30;
    EXPECT_EQ(cooldown, "2026-12-22T10:00:" + std::string(second < 10 ? "0" : "") +
                            std::to_string(second));
    const json failed = flow.Read("failed.json");
    // The fourth colour component is the opacity, and 1 means fully visible.
    EXPECT_FLOAT_EQ(DumpedFields(failed, "TextFailedToLoadAD", "Text")["color"][3].get<float>(),
                    1.0f)
        << "the notice shows";
    EXPECT_TRUE(flow.LoadTimes("Level_8").empty()) << "no reward, no skip";
    // A level that was never skipped leaves no stored value, so the lookup does not give the usual
    // type-and-value object.
    EXPECT_FALSE(flow.Setting("SkippedLevels").is_object());
}

TEST(LevelFlow, PauseFreezesTheLevelAndTheResumeCountdownGivesItBackTwoSecondsLater) {
    ScriptedRun flow;
    flow.Set("Difficulty", "int", "0");
    const double pause = 1.5, resume = 2.0;
    // The resume at 2.0 s should take effect at 4.0 s. Dumps at 3.95 and 4.1 close in on that
    // moment, and those at 2.5 and 3.5 fall in the middle of each digit's second.
    flow.Run("Level_7",
             At(pause, "click BtPause") + flow.Dump(pause + 0.1, "paused.json") +
                 At(resume, "click BtResumeOfPanelPause") + flow.Dump(resume + 0.5, "two.json") +
                 flow.Dump(resume + 1.5, "one.json") + flow.Dump(resume + 1.95, "late.json") +
                 flow.Dump(resume + 2.1, "running.json"),
             resume + 2.3);
    const json paused = flow.Read("paused.json");
    EXPECT_EQ(paused["timeScale"], 0.0);
    EXPECT_TRUE(PanelShown(paused, "PanelPause"));
    for (const auto& [file, digit] : {std::pair{"two.json", "2"}, std::pair{"one.json", "1"}}) {
        const json dump = flow.Read(file);
        EXPECT_EQ(Label(dump, "TextResumeWaitingOfPanelPause"), digit) << file;
        EXPECT_EQ(dump["timeScale"], 0.0) << file;
        EXPECT_TRUE(Active(dump, "PanelCircleResumeWaitingOfPanelPause")) << file;
    }
    EXPECT_EQ(flow.Read("late.json")["timeScale"], 0.0);
    const json running = flow.Read("running.json");
    // 0.7 is the speed of difficulty 0, so the resume restores the level's own speed and not a
    // plain 1.
    EXPECT_NEAR(running["timeScale"].get<double>(), 0.7, 1e-6);
    EXPECT_FALSE(PanelShown(running, "PanelPause"));
    EXPECT_EQ(Fields(running)["onPanelPause"], false);
}

TEST(LevelFlow, ThreePressesOfTheDifficultyButtonComeBackToTheStart) {
    ScriptedRun flow;
    flow.Set("Difficulty", "int", "0");
    // The only dump in between falls after the first press, and the other two presses complete the
    // cycle back to 0.
    flow.Run("Level_7",
             At(1.5, "click BtPause") + At(1.6, "click BtChangeDifficulty") +
                 flow.Dump(1.65, "hard.json") + At(1.7, "click BtChangeDifficulty") +
                 At(1.8, "click BtChangeDifficulty"),
             2.0);
    const json hard = flow.Read("hard.json");
    EXPECT_EQ(hard["settings"]["Difficulty"], json({{"int", 1}}));
    EXPECT_TRUE(Active(hard, "ImageTextHard"));
    EXPECT_FALSE(Active(hard, "ImageTextNormal"));
    EXPECT_EQ(hard["timeScale"], 0.0) << "the new speed waits for the resume";
    EXPECT_EQ(flow.Setting("Difficulty"), json({{"int", 0}}));
    EXPECT_TRUE(Active(flow.end, "ImageTextNormal"));
    const json post = {{"comColumn", "12"}, {"comRow", "1"}};
    // Comparing the whole array shows one post for each press and no others during the run.
    EXPECT_EQ(flow.end["telemetry"], json::array({post, post, post}));
}

// The first level opens with the how-to-play panel, which holds it until its OK.
TEST(LevelFlow, AFreshInstallationEntersItsFirstLevelAtEasyOnceTheHowToPlayPanelIsClosed) {
    ScriptedRun flow;
    flow.Run("Level_1",
             flow.Dump(0.05, "taught.json") + At(0.1, "click BtOnOffPanelHowToPlay") +
                 flow.Dump(0.5, "start.json"),
             0.6);
    const json taught = flow.Read("taught.json");
    EXPECT_EQ(taught["panels"], json::array({"PanelHowToPlay"}));
    EXPECT_EQ(taught["timeScale"], 0.0);
    const json start = flow.Read("start.json");
    EXPECT_EQ(start["scene"], "Level_1");
    EXPECT_FALSE(Active(start, "PanelHowToPlay"));
    // No difficulty was stored before the run, so 2 is what the game itself chose, and 0.5 below
    // is the speed that goes with it.
    EXPECT_EQ(start["settings"]["Difficulty"], json({{"int", 2}}));
    EXPECT_NEAR(start["timeScale"].get<double>(), 0.5, 1e-6);
    EXPECT_TRUE(Active(start, "ImageTextEasy"));
}

TEST(LevelFlow, ANamedSceneIsReachedThroughTheFirstSceneAndASceneFileOpensAlone) {
    const struct {
        std::vector<std::string> start;
        std::vector<std::string> loads;
    } cases[] = {
        {{"--scene", "Level_3"}, {"InitialScene", "Level_3"}},
        {{}, {"InitialScene", "TitleScreenScene"}},
        {{"--scene-file", (kScenes / "Level_3.json").string()}, {"Level_3"}},
    };
    for (const auto& c : cases) {
        // A new folder for each case keeps settings and traces of one start out of the next.
        ScratchDir dir;
        std::vector<std::string> args = {"--headless",
                                         "--seconds",
                                         "0.5",
                                         "--data",
                                         (dir / "data").string(),
                                         "--trace",
                                         (dir / "t.jsonl").string()};
        args.insert(args.end(), c.start.begin(), c.start.end());
        const RunResult run = RunDeflect(args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        std::vector<std::string> loads;
        for (const json& event : TraceEvents(dir / "t.jsonl", "scene-loaded"))
            loads.push_back(event["scene"]);
        // The whole ordered list is compared, so an extra scene on the way fails as well as a
        // missing one.
        EXPECT_EQ(loads, c.loads);
    }
}

// Twelve clears in all with the last one graded A: going on to the next level launches the
// review, unless an interstitial is due, which then comes in its place. The review screen holds
// the game until the player answers it; the next level once launched and died behind it.
struct ReviewCase {
    const char* counterBeforeTheClear;
    int reviewsLaunched;
    int interstitialsShown;
    // GoogleTest finds this by argument-dependent lookup and uses it to print the parameter in
    // place of its raw bytes.
    friend void PrintTo(const ReviewCase& c, std::ostream* out) {
        *out << "counter " << c.counterBeforeTheClear;
    }
};

class Review : public ::testing::TestWithParam<ReviewCase> {};

TEST_P(Review, NextLevelAfterAnAClearLaunchesItUnlessAnInterstitialIsDue) {
    ScriptedRun flow;
    flow.Set("Difficulty", "int", "1");
    // The clear in this run makes it twelve.
    flow.Set("TheCountOfClear", "int", "11");
    // Played before, so the start-up leaves the counter as stored.
    flow.Set("WhetherUserPlayedMoreThanOnce", "bool", "1");
    flow.Set("InterstitialAdCount", "float", GetParam().counterBeforeTheClear);
    const double click = ClearButtonsReady("Level_3");
    // Three seconds without an answer give a level that does not wait for the review time to load
    // too early and be caught.
    const double answer = click + 3;
    flow.Run("Level_3",
             Solution("Level_3") + At(click, "click BtGoToNextLevelOfPanelClear") +
                 (GetParam().reviewsLaunched ? At(answer, "click BtReviewNotNow") : ""),
             click + 9);
    const std::string record = flow.Setting("SaveData")["string"];
    // Checked first because the review depends on the grade: with any other one, the counts below
    // would say nothing about the interstitial's precedence.
    EXPECT_NE(record.find("_3:A"), std::string::npos) << "graded A: " << record;
    // The request is made in both cases; only the launch gives way to an interstitial.
    EXPECT_GE(flow.Services(flow.end, "RequestReviewFlow"), 1) << "asked for at the set-up";
    EXPECT_EQ(flow.Services(flow.end, "LaunchReviewFlow"), GetParam().reviewsLaunched);
    EXPECT_EQ(flow.Services(flow.end, "ShowInterstitial"), GetParam().interstitialsShown);
    const std::vector<double> loads = flow.LoadTimes("Level_4");
    ASSERT_EQ(loads.size(), 1u);
    if (GetParam().reviewsLaunched) {
        EXPECT_GT(loads[0], answer) << "not behind the review";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Review,
                         ::testing::Values(ReviewCase{"0", 1, 0}, ReviewCase{"9", 0, 1}));

}  // namespace
}  // namespace deflect::testing
