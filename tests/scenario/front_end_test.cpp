// The title, the stage select and the options page through the binary: what a fresh installation
// shows, which entrances the records open, entering a level and survival mode with their waits,
// the back key on each screen, the data reset and the desktop's quit and store page.

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/dump_reading.h"
#include "tests/support/scripted_run.h"

namespace deflect::testing {
namespace {
using nlohmann::json;

// Record, OpenLevels and the grade loop of the first test all run from 1 to this number. The debug
// controls test writes 30 out as a literal, and the tables name level 30 as the last, so a change
// here has to be carried there by hand.
constexpr int kStages = 30;
// The title is up from the second frame; the stage select one frame after the click.
constexpr double kTitleUp = 0.3;

// A progress record with the given grades, every other level "F".
std::string Record(const std::map<int, std::string>& grades) {
    // The stamp's parts are split by "|" because "_" starts a slot and ":" parts a level from its
    // grade. Record({{5, "C"}}) gives "2024|05|01|12|00|00_1:F_2:F_3:F_4:F_5:C_6:F" and so on up
    // to "_30:F".
    std::string record = "2024|05|01|12|00|00";
    for (int level = 1; level <= kStages; ++level) {
        const auto found = grades.find(level);
        record += "_" + std::to_string(level) + ":" + (found != grades.end() ? found->second : "F");
    }
    return record;
}

// The same name serves for looking an entrance up in a dump and for the script's click command, so
// both follow if the naming changes.
std::string Entrance(int level) {
    return "BtGoTo:Level_" + std::to_string(level);
}

// Levels come out in rising order because the loop counts up; the expected lists compared with
// this must be sorted too, since vector equality heeds order.
std::vector<int> OpenLevels(const json& dump) {
    std::vector<int> open;
    for (int level = 1; level <= kStages; ++level)
        if (Interactable(dump, Entrance(level))) open.push_back(level);
    return open;
}

// Callers read "text" for the letter and "color" for four channels, the last being the alpha that
// hides a grade.
json GradeText(const json& dump, int level) {
    return DumpedFields(dump, "TextGrade:Level_" + std::to_string(level), "Text");
}

// The default time suits a run that starts at the title; a script that does something on the title
// first passes its own, later time.
std::string ToStageSelect(double at = kTitleUp) {
    return At(at, "click BtGoToStageSelectScene");
}

TEST(FrontEnd, AFreshInstallationShowsTheTitleThenOnlyTheFirstLevelOpen) {
    ScriptedRun run;
    run.Run("", run.Dump(0.2, "title.json") + ToStageSelect(), 0.6);
    const json title = run.Read("title.json");
    EXPECT_EQ(title["scene"], "TitleScreenScene");
    // 2 is the number stored for Easy, which is why ImageTextEasy is the active image further
    // down.
    EXPECT_EQ(title["settings"]["Difficulty"], json({{"int", 2}}));
    EXPECT_EQ(title["panels"], json::array());

    const json& stages = run.end;
    ASSERT_EQ(stages["scene"], "StageSelectScene");
    EXPECT_EQ(OpenLevels(stages), std::vector<int>{1});
    // An uncleared level keeps its text object; it is hidden by an alpha of 0, so the check reads
    // the colour and does not look for a missing object.
    for (int level = 1; level <= kStages; ++level)
        EXPECT_EQ(GradeText(stages, level)["color"][3], 0) << "level " << level;
    EXPECT_EQ(Label(stages, "TextBestScoreOfSurvivalMode"), "0");
    EXPECT_EQ(Label(stages, "TextBestScoreOfSurvivalMode2"), "0");
    EXPECT_TRUE(Active(stages, "ImageTextEasy"));
    EXPECT_FALSE(Active(stages, "ImageTextNormal"));
    // Equal x positions mean the content is not scrolled, which is the place the first third has
    // as well.
    const json content = DumpedObject(stages, "ContentOfScrollViewInLevelSelectScene");
    EXPECT_EQ(content["position"][0], DumpedObject(stages, "ScrollViewOfLevels")["position"][0]);
}

// PrintTo makes a failing case print its description; without it the framework would fall back on
// dumping the struct's bytes.
struct RecordCase {
    const char* what;
    std::string record;   // empty: none stored
    std::string skipped;  // empty: none stored
    // In rising order, as OpenLevels returns them; level 1 is in each list because it needs no
    // clear before it.
    std::vector<int> open;
    friend void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.what; }
};

class StageSelectRecords : public ::testing::TestWithParam<RecordCase> {};

// The run starts directly on the stage select with the stored strings in place. A level opens when
// the one before it is cleared or skipped, whether or not that earlier level is open itself.
TEST_P(StageSelectRecords, OpenTheLevelAfterEachClearAndEachSkip) {
    ScriptedRun run;
    // An empty field leaves the key out of the settings altogether, which is a different state
    // from storing an empty string.
    if (!GetParam().record.empty()) run.Set("SaveData", "string", GetParam().record);
    if (!GetParam().skipped.empty()) run.Set("SkippedLevels", "string", GetParam().skipped);
    run.Run("StageSelectScene", "", 0.3);
    ASSERT_EQ(run.end["scene"], "StageSelectScene");
    EXPECT_EQ(OpenLevels(run.end), GetParam().open) << GetParam().what;
}

// In the first case the C on 5 opens 6, the F on 6 leaves 7 shut, and the skips 3 and 7 open 4 and
// 8; with level 1 that makes {1, 4, 6, 8}. Of the bad skip pieces only 9 counts: 30 has no level
// after it, and " 5" with its leading space is no number. In "stamp_1:A_2B_3:C" the broken slot
// keeps 3 shut, yet the slot after it is still read and opens 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, StageSelectRecords,
    ::testing::Values(
        RecordCase{"a C opens the next level, an F does not; skips open the next one",
                   Record({{5, "C"}, {6, "F"}}),
                   "3_7",
                   {1, 4, 6, 8}},
        RecordCase{"skips alone", "", "3_7", {1, 4, 8}},
        RecordCase{"each grade opens, the last level opens nothing",
                   Record({{1, "A"}, {2, "B"}, {3, "C"}, {30, "A"}}),
                   "",
                   {1, 2, 3, 4}},
        // Mended: pieces that are no number, or name no level with an entrance after it.
        RecordCase{"bad skip pieces are passed over", "", "x_30__0_31_-2_ 5_2.5_9", {1, 10}},
        // Mended: a record cut short, or a slot without ":", reads as not cleared.
        RecordCase{"a short record", "2024|05|01|12|00|00_1:A_2:B", "", {1, 2, 3}},
        RecordCase{"a slot without its colon", "stamp_1:A_2B_3:C", "", {1, 2, 4}},
        RecordCase{"a record with nothing after its stamp", "stamp", "", {1}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(FrontEnd, GradeTextsTakeTheirGradesColoursAndSkippedCardsAreMarked) {
    ScriptedRun run;
    run.Set("SaveData", "string", Record({{1, "A"}, {2, "B"}, {5, "C"}, {6, "F"}}));
    run.Set("SkippedLevels", "string", "3_6");
    run.Run("StageSelectScene", "", 0.3);
    // Colours are red, green, blue and alpha. The F row expects the letter to be set and yet fully
    // transparent, so text and colour are checked apart.
    const struct {
        int level;
        const char* text;
        std::vector<double> color;
    } grades[] = {{1, "A", {0.7264151, 0.6392941, 0.3597811, 1}},
                  {2, "B", {0.754717, 0.754717, 0.754717, 1}},
                  {5, "C", {0.6132076, 0.4082671, 0.2458615, 1}},
                  {6, "F", {0, 0, 0, 0}}};
    for (const auto& grade : grades) {
        const json text = GradeText(run.end, grade.level);
        EXPECT_EQ(text["text"], grade.text);
        // The tolerance lets the table hold colours rounded to seven decimals.
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(text["color"][i].get<double>(), grade.color[i], 1e-6) << grade.level;
    }
    // Level 6 has an F in the record as well as a skip and must still carry the mark; level 5 was
    // cleared without a skip and must not.
    EXPECT_TRUE(Active(run.end, "MarkSkipped:Level_3"));
    EXPECT_TRUE(Active(run.end, "MarkSkipped:Level_6"));
    EXPECT_FALSE(Active(run.end, "MarkSkipped:Level_5"));
}

// The stored score is a string because it is passed on as the text of an int setting; empty means
// the key is never set, and the label then has to read "0".
struct ScoreCase {
    std::string culture;
    std::string stored;  // empty: none stored
    std::string shown;
};

class BestScoreText : public ::testing::TestWithParam<ScoreCase> {};

// The culture reaches the game through a configuration file written to the run's own scratch
// folder, so the result does not hang on the locale of the machine. Two labels show the score and
// both must be formatted alike.
TEST_P(BestScoreText, GroupsTheDigitsWithTheCulturesSeparator) {
    ScriptedRun run;
    run.dir.Write("c.toml", "culture = \"" + GetParam().culture + "\"\n");
    if (!GetParam().stored.empty()) run.Set("BestSurvivalModeScore", "int", GetParam().stored);
    run.Run("StageSelectScene", "", 0.3, {"--config", (run.dir / "c.toml").string()});
    EXPECT_EQ(Label(run.end, "TextBestScoreOfSurvivalMode"), GetParam().shown);
    EXPECT_EQ(Label(run.end, "TextBestScoreOfSurvivalMode2"), GetParam().shown);
}

// The same number under two cultures shows that the separator follows the culture: a comma for
// en-US, a point for de-DE. A stored 0 and no stored score look the same.
INSTANTIATE_TEST_SUITE_P(Cultures, BestScoreText,
                         ::testing::Values(ScoreCase{"en-US", "1234567", "1,234,567"},
                                           ScoreCase{"de-DE", "1234567", "1.234.567"},
                                           ScoreCase{"en-US", "0", "0"},
                                           ScoreCase{"en-US", "", "0"}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

// Thirds are counted from 0 to 2. The 7 stands for a value out of that range, which leaves the
// content at the start as 0 does.
TEST(FrontEnd, TheStoredThirdPlacesTheScrollContentOnce) {
    for (const auto& [third, x] :
         std::vector<std::pair<int, double>>{{0, 0}, {1, -744.8199}, {2, -1477.753}, {7, 0}}) {
        // A new run for each value, so that no stored third carries over into the next round.
        ScriptedRun run;
        run.Set("StageSelectInitialPosX", "int", std::to_string(third));
        run.Run("StageSelectScene", "", 0.3);
        // The content's x is taken relative to the view around it, so the expected offsets hold
        // wherever the view itself is placed.
        const double view = DumpedObject(run.end, "ScrollViewOfLevels")["position"][0];
        const double content =
            DumpedObject(run.end, "ContentOfScrollViewInLevelSelectScene")["position"][0];
        EXPECT_NEAR(content - view, x, 1e-3) << "third " << third;
    }
}

// A fresh installation begins at 2, Easy, so three clicks store 0, 1 and 2 and end where they
// began. Each dump falls 0.05 s after its click and before the next one, to catch the state in
// between.
TEST(FrontEnd, TheDifficultyButtonCyclesNormalHardEasyAndAlwaysPosts) {
    ScriptedRun run;
    run.Run("StageSelectScene",
            At(0.3, "click BtChangeDifficulty") + run.Dump(0.35, "normal.json") +
                At(0.4, "click BtChangeDifficulty") + run.Dump(0.45, "hard.json") +
                At(0.5, "click BtChangeDifficulty"),
            0.6);
    const struct {
        json dump;
        int stored;
        const char* image;
    } steps[] = {{run.Read("normal.json"), 0, "ImageTextNormal"},
                 {run.Read("hard.json"), 1, "ImageTextHard"},
                 {run.end, 2, "ImageTextEasy"}};
    for (const auto& step : steps) {
        EXPECT_EQ(step.dump["settings"]["Difficulty"], json({{"int", step.stored}}));
        // All three images are looked at in each step, so a previous image left on fails as well
        // as a missing one. One side is made a std::string because comparing two char pointers
        // would compare addresses, not letters.
        for (const char* image : {"ImageTextNormal", "ImageTextHard", "ImageTextEasy"})
            EXPECT_EQ(Active(step.dump, image), std::string(image) == step.image)
                << image << " at " << step.stored;
    }
    // The post is the same for each click and carries no difficulty, so the three clicks give
    // three equal entries.
    const json post = {{"comColumn", "12"}, {"comRow", "1"}};
    EXPECT_EQ(run.end["telemetry"], json::array({post, post, post}));

    // A stored 5 is outside the cycle: the click leaves it as it is and no image lights up, but
    // the post is still sent. This half uses the options page, which has the same button.
    ScriptedRun odd;
    odd.Set("Difficulty", "int", "5");
    odd.Run("Page_Options", At(0.3, "click BtChangeDifficulty"), 0.4);
    EXPECT_EQ(odd.Setting("Difficulty"), json({{"int", 5}}));
    EXPECT_EQ(odd.end["telemetry"], json::array({post}));
    for (const char* image : {"ImageTextNormal", "ImageTextHard", "ImageTextEasy"})
        EXPECT_FALSE(Active(odd.end, image)) << image;
}

TEST(FrontEnd, TheDebugControlsShowAndActOnlyWhenTheConfigurationEnablesThem) {
    ScriptedRun plain;
    plain.Run("StageSelectScene", "", 0.3);
    EXPECT_FALSE(Active(plain.end, "DebugControls"));

    // Both buttons are pressed in one run, so the entrances and the stored record are checked
    // together at its end.
    ScriptedRun debug;
    debug.dir.Write("c.toml", "[debug]\ncontrols = true\n");
    debug.Run("StageSelectScene",
              At(0.3, "click BtOpenAllLevels") + At(0.4, "click BtCheatAboutLevel27IsClear"), 0.5,
              {"--config", (debug.dir / "c.toml").string()});
    EXPECT_TRUE(Active(debug.end, "DebugControls"));
    EXPECT_EQ(OpenLevels(debug.end).size(), 30u);
    const std::string sample = debug.Setting("SaveData")["string"];
    // The sample record has the word "SaveData" where Record puts its stamp; that word and the
    // first three slots are 8 + 3 * 4 = 20 characters.
    EXPECT_EQ(sample.substr(0, 20), "SaveData_1:A_2:A_3:B");
    // Each slot starts with one "_" and the leading word has none, so counting them counts the
    // slots.
    EXPECT_EQ(std::count(sample.begin(), sample.end(), '_'), 30) << "thirty slots";
}

// --- entering a level and survival mode ------------------------------------------------------

struct EntryCase {
    const char* platform;
    // Chooses the stored counter: 10, which reaches the stored term of 10, or 0, which does not.
    bool interstitialDue;
    // Seconds from the press to the load of the level, before which it must not appear; the upper
    // limit is derived from it.
    double earliest;
};

class LevelEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(LevelEntry, PostsTheLevelAndShowsItOnlyAfterItsWait) {
    ScriptedRun run;
    run.platform = GetParam().platform;
    run.Set("SaveData", "string", Record({{11, "B"}}));
    run.Set("WhetherUserPlayedMoreThanOnce", "bool", "1");
    run.Set("InterstitialAdCount", "float", GetParam().interstitialDue ? "10" : "0");
    run.Set("TermOfInterstitialAd", "float", "10");
    const double press = 0.5;
    run.Run("StageSelectScene",
            At(press, "click " + Entrance(12)) + run.Dump(press + 0.05, "pressed.json"), 5.5);
    const json pressed = run.Read("pressed.json");
    EXPECT_EQ(pressed["scene"], "StageSelectScene");
    EXPECT_EQ(pressed["panels"], json::array({"PanelLoadingBasicLevel"}));
    // The row carries the number of the level entered.
    EXPECT_EQ(run.end["telemetry"], json::array({{{"comColumn", "2"}, {"comRow", "12"}}}));
    const std::vector<double> loads = run.LoadTimes("Level_12");
    ASSERT_EQ(loads.size(), 1u);
    // The load must come within two and a half frames of 1/60 s after the earliest moment. For
    // android with the interstitial due that is from 5.1 s to about 5.14 s on the run's clock,
    // inside its 5.5 s; a longer wait in the table needs a longer run too.
    EXPECT_GE(loads[0] - press, GetParam().earliest - 1e-6);
    EXPECT_LE(loads[0] - press, GetParam().earliest + 2.5 / 60);
    // Of the four cases only android with a due counter expects an interstitial.
    EXPECT_EQ(run.Services(run.end, "ShowInterstitial"),
              GetParam().interstitialDue && std::string(GetParam().platform) == "android");
    // A due counter is reset on every platform.
    EXPECT_EQ(run.Setting("InterstitialAdCount"), json({{"float", 0}}));
}

INSTANTIATE_TEST_SUITE_P(Pacing, LevelEntry,
                         ::testing::Values(EntryCase{"desktop", false, 0.8},
                                           EntryCase{"android", false, 0.8},
                                           EntryCase{"desktop", true, 0.8},
                                           // The interstitial holds the game for its 3 s.
                                           EntryCase{"android", true, 4.6}),
                         [](const auto& info) {
                             // Gives names such as "androidDue"; the framework wants them unique
                             // and free of spaces and punctuation.
                             return std::string(info.param.platform) +
                                    (info.param.interstitialDue ? "Due" : "NotDue");
                         });

// An accepted entry takes over 2 s from press to load, so the run lasts until 2.5 s: had the press
// at 0.3 s been accepted, the survival scene would have loaded by about 2.4 s and the empty list
// of loads would catch it.
TEST(SurvivalEntry, WithoutARecordOnlyTheRefusalPanelShowsAndASecondPressHidesIt) {
    ScriptedRun run;
    run.Run("StageSelectScene",
            At(0.3, "click BtEnterSurvivalMode") + run.Dump(0.4, "refused.json") + At(0.5, "back") +
                run.Dump(0.6, "back.json") +
                At(0.7, "click BtOnOffPanelRejectEnteringSurvivalMode"),
            2.5);
    const json refused = run.Read("refused.json");
    EXPECT_EQ(refused["panels"], json::array({"PanelRejectEnteringSurvivalMode"}));
    EXPECT_EQ(run.Read("back.json")["scene"], "StageSelectScene") << "the panel holds the back key";
    EXPECT_EQ(run.end["scene"], "StageSelectScene");
    EXPECT_EQ(run.end["panels"], json::array());
    EXPECT_TRUE(run.LoadTimes("SurvivalMode_0").empty());
    // A null value means the key was never written: a refused entry does not remember the scroll
    // position.
    EXPECT_EQ(run.Setting("StageSelectInitialPosX"), json());
}

TEST(SurvivalEntry, RemembersTheThirdAndFadesToBlackBeforeTheSurvivalScene) {
    ScriptedRun run;
    run.Set("SaveData", "string", Record({{1, "A"}}));
    // The middle third is left of the line that sends the stage select back to its last third.
    run.Set("StageSelectInitialPosX", "int", "1");
    // The dump at 1.25 s after the press lies 0.05 s, about three frames, past the two waits of
    // 0.6 s. The fade has begun by then but is far from done, hence an alpha strictly between 0
    // and 1.
    const double press = 0.5;
    run.Run("StageSelectScene",
            At(press, "click BtEnterSurvivalMode") + run.Dump(press + 1.25, "fading.json"), 4);
    const json fading = run.Read("fading.json");
    EXPECT_EQ(fading["scene"], "StageSelectScene");
    const double alpha =
        DumpedFields(fading, "BasicLevelFrontBlackForFadeOut", "Image")["color"][3];
    EXPECT_GT(alpha, 0);
    EXPECT_LT(alpha, 1);
    const std::vector<double> loads = run.LoadTimes("SurvivalMode_0");
    ASSERT_EQ(loads.size(), 1u);
    // Two waits of 0.6 s, then 51 steps of the fade one frame each.
    EXPECT_GE(loads[0] - press, 1.2 + 50.0 / 60);
    // The 1 stored before the run has been replaced by 2, so entering works the third out anew and
    // does not keep the old value.
    EXPECT_EQ(run.Setting("StageSelectInitialPosX"), json({{"int", 2}}));
}

// The run stops 0.1 s after the press, long before the survival scene could load, so the third has
// to be stored at the press and not when the scene changes.
TEST(SurvivalEntry, FromTheFirstThirdTheStageSelectComesBackToTheStart) {
    ScriptedRun run;
    run.Set("SaveData", "string", Record({{1, "A"}}));
    run.Run("StageSelectScene", At(0.5, "click BtEnterSurvivalMode"), 0.6);
    EXPECT_EQ(run.Setting("StageSelectInitialPosX"), json({{"int", 0}}));
}

// --- the back key, the data reset, quitting ---------------------------------------------------

TEST(BackKey, OnTheOptionsPageWaitsForThePlayLogAndTheCloudDialogs) {
    ScriptedRun run;
    // Each panel goes through the same round: open it, press back, dump, close it with its own
    // button. The closing matters, since a panel left open would show up in the next dump's list
    // and hold the last back press, which must find no panel and leave the page.
    run.Run("Page_Options",
            At(0.3, "click BtOnOffPanelPlayLogsOfGroupOfGame") + At(0.4, "back") +
                run.Dump(0.5, "log.json") + At(0.6, "click BtOnOffPanelPlayLogs") +
                At(0.7, "click BtOpenPanelCautionBeforeRestore") + At(0.8, "back") +
                run.Dump(0.9, "restore.json") + At(1.0, "click BtClosePanelCautionBeforeRestore") +
                At(1.1, "click BtOnoffPanelResetDataOfGroupOfData") + At(1.2, "back") +
                run.Dump(1.3, "reset.json") + At(1.4, "click BtOnoffPanelResetData") +
                At(1.5, "back"),
            1.7);
    for (const auto& [file, panel] : std::vector<std::pair<std::string, std::string>>{
             {"log.json", "PanelPlayLogs"},
             {"restore.json", "PanelCautionBeforeRestore"},
             {"reset.json", "PanelResetData"}}) {
        const json dump = run.Read(file);
        EXPECT_EQ(dump["scene"], "Page_Options") << file;
        EXPECT_EQ(dump["panels"], json::array({panel})) << file;
    }
    EXPECT_EQ(run.end["scene"], "TitleScreenScene");
}

// Two back presses on the title open and close the rating panel; the third comes after the move to
// the stage select and has to return from there.
TEST(BackKey, OnTheTitleTogglesTheRatingPanelAndOnTheStageSelectGoesBack) {
    ScriptedRun run;
    run.Run("",
            At(kTitleUp, "back") + run.Dump(kTitleUp + 0.05, "open.json") +
                At(kTitleUp + 0.1, "back") + run.Dump(kTitleUp + 0.15, "closed.json") +
                ToStageSelect(kTitleUp + 0.2) + At(kTitleUp + 0.4, "back"),
            kTitleUp + 0.6);
    EXPECT_EQ(run.Read("open.json")["panels"], json::array({"PanelQuitRequestingRatingApp"}));
    EXPECT_EQ(run.Read("closed.json")["panels"], json::array());
    // The run begins and ends on the title, so without this count a click that did nothing would
    // go unnoticed.
    EXPECT_EQ(run.LoadTimes("StageSelectScene").size(), 1u);
    EXPECT_EQ(run.end["scene"], "TitleScreenScene");
}

// Fills the settings with values that differ from a fresh installation's and adds a ghost file,
// then presses the reset on the options page.
TEST(DataReset, DeletesEveryKeyAndComesBackToTheTitleAtEasy) {
    ScriptedRun run;
    run.Set("SaveData", "string", Record({{1, "A"}}));
    run.Set("PlayLogs", "string",
            "[2024. 05. 01. 12 : 00 : 00] Level 1, Grade A, 20 seconds left.\n");
    run.Set("TheNumberOfPlayLogs", "int", "1");
    run.Set("BestSurvivalModeScore", "int", "900");
    run.Set("Difficulty", "int", "1");
    run.Set("SkippedLevels", "string", "4");
    run.Set("WhetherUserPlayedMoreThanOnce", "bool", "1");
    run.Set("NextAvilabelTimeToShowRewardAD", "string", "5/1/2024 3:00:00 PM");
    const std::filesystem::path ghosts = std::filesystem::path(run.Data()) / "ghosts";
    std::filesystem::create_directories(ghosts);
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // on disk before the game starts.
    std::ofstream(ghosts / "Level_1.ghost") << "deflect ghost 1\ntime-left 20\nsteps 0\n";
    run.Run(
        "Page_Options",
        At(0.3, "click BtOnoffPanelResetDataOfGroupOfData") + At(0.4, "click BtKillAllSettings"),
        0.8);
    EXPECT_EQ(run.end["scene"], "TitleScreenScene");
    // The whole settings object is compared, so any key that survives the reset fails here. The
    // three expected ones are defaults present again once the title is back.
    EXPECT_EQ(run.end["settings"], json({{"Difficulty", {{"int", 2}}},
                                         {"InterstitialAdCount", {{"float", 0}}},
                                         {"TermOfInterstitialAd", {{"float", 10}}}}));
    // Two loads in one run mean that the reset goes through InitialScene again on its way to the
    // title.
    EXPECT_EQ(run.LoadTimes("InitialScene").size(), 2u);
    // Counted, not just looked for: a controller kept across the second load of InitialScene would
    // make it two.
    int controllers = 0;
    for (const json& object : run.end["objects"]) controllers += object["name"] == "AdMobManager";
    EXPECT_EQ(controllers, 1) << "the old ad controller went with the reset";
    EXPECT_FALSE(std::filesystem::exists(ghosts)) << "the ghosts of best clears went too";
}

// The run may last 5 s but the quit is pressed at 0.4 s, so a real time below 0.5 s shows that the
// button ended it and not the time limit.
TEST(Quitting, TheTitlesQuitButtonAndItsPanelEndTheRun) {
    ScriptedRun run;
    run.Run("",
            At(kTitleUp, "click BtOnOffPanelQuit") + run.Dump(kTitleUp + 0.05, "asked.json") +
                At(kTitleUp + 0.1, "click BtQuitApplicationOfPanelQuit"),
            5);
    EXPECT_EQ(run.Read("asked.json")["panels"], json::array({"PanelQuit"}));
    EXPECT_LT(run.end["realTime"].get<double>(), kTitleUp + 0.2) << "the run ended at the press";
}

// Back on the title brings up the rating panel that holds the store button. A headless run opens
// no browser, so the configured page is checked through the recorded event and the line in the
// log.
TEST(Quitting, TheRatingPanelOpensTheConfiguredStorePage) {
    ScriptedRun run;
    run.dir.Write("c.toml", "[store]\npage = \"https://example.org/deflect\"\n");
    run.Run("", At(kTitleUp, "back") + At(kTitleUp + 0.1, "click BtGoToPlayStoreWebPage"), 0.6,
            {"--config", (run.dir / "c.toml").string()});
    const std::vector<json> opened = run.Events("open-address");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]["address"], "https://example.org/deflect");
    const json& log = run.end["log"];
    EXPECT_NE(std::find(log.begin(), log.end(),
                        "a run without a window does not open https://example.org/deflect"),
              log.end());
}

}  // namespace
}  // namespace deflect::testing
