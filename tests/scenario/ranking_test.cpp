// Sign-in, the rank of the day and the client's own leaderboard and achievement screens, through
// the binary over the emulated game-services client with a seeded leaderboard; off Android each
// operation only writes its line.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/dump_reading.h"
#include "tests/support/scripted_run.h"

namespace deflect::testing {
namespace {
using nlohmann::json;

// Says that the GPGS sign-in was not run because the platform is not Android. Count compares whole
// lines, so this text has to match the game's log character for character.
constexpr const char* kSignInLine =
    "안드로이드 플랫폼이 아니므로 GPGS에 로그인하는 코드를 실행하지 않았음.";
constexpr const char* kRankButton =
    "BtLoadAndShowUserRankOfGlobalRankingLeaderBoardOnSurvivalModePanel";

// Drops the three advertising calls, which share the services list, and keeps the rest in order,
// so tests can index the calls or take the last one.
std::vector<json> GameServiceCalls(const json& dump) {
    std::vector<json> calls;
    for (const json& call : dump["services"])
        if (call["op"] != "SetRequestConfiguration" && call["op"] != "LoadInterstitial" &&
            call["op"] != "LoadRewarded")
            calls.push_back(call);
    return calls;
}

// Counts exact matches of a whole line; a line that merely contains the text does not count.
int Count(const json& lines, const std::string& line) {
    int count = 0;
    for (const json& each : lines) count += each == line;
    return count;
}

// An Android run whose leaderboard holds other players' scores of today and earlier.
class SeededRun : public ScriptedRun {
public:
    // seedScores is the inside of a JSON array, without brackets, which lets the cases below
    // extend kSeed by appending ", {...}". signin chooses how the emulated client answers: the
    // tests use "success", "cancel" and "failure".
    explicit SeededRun(const std::string& seedScores, const std::string& signin = "success") {
        dir.Write("seed.json", "{\"leaderboard_global_ranking\": [" + seedScores + "]}");
        dir.Write("c.toml", "[services]\nsignin = \"" + signin + "\"\nleaderboard_seed = \"" +
                                (dir / "seed.json").string() + "\"\n");
    }
    // Passes the config on every run; without it neither the seeded scores nor the chosen sign-in
    // answer would reach the game.
    void RunFromTitle(const std::string& script, double seconds) {
        Run("", script, seconds, {"--config", (dir / "c.toml").string()});
    }
};

// Visits three screens: the one it starts on, the stage select and the options. The calls must
// come in a fixed order, with the score submitted right after the sign-in request.
TEST(SignIn, AFreshInstallationSignsInAndSubmitsZeroBeforeTheAnswer) {
    SeededRun run("");
    run.RunFromTitle(At(0.3, "click BtGoToStageSelectScene") + At(0.5, "click BtGoToOptionScene"),
                     0.7);
    const std::vector<json> calls = GameServiceCalls(run.end);
    // Fatal because the first four calls are indexed below.
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls[0]["op"], "Initialize");
    EXPECT_EQ(calls[1]["op"], "Activate");
    EXPECT_EQ(calls[2], json({{"op", "SignIn"}, {"allowSignInScreens", true}}));
    EXPECT_EQ(calls[3],
              json({{"op", "SubmitScore"}, {"id", "leaderboard_global_ranking"}, {"score", 0}}));
    EXPECT_EQ(run.Services(run.end, "SignIn"), 1) << "signed in, later screens do not ask again";
    // The client's answers are traced apart from the calls, so the order of the calls alone does
    // not show when the sign-in was answered.
    const std::vector<json> answers = run.Events("service-answer");
    ASSERT_FALSE(answers.empty());
    EXPECT_EQ(answers[0]["op"], "SignIn");
}

// The same three screens as above, but as no sign-in succeeds, each asks once more and submits the
// stored best along with it, which makes three of both.
TEST(SignIn, EveryScreenAsksAgainWhileTheSignInIsRefused) {
    SeededRun run("", "cancel");
    // Has to be stored before the run starts; 777 is then what each submission carries instead of
    // the 0 of a fresh installation.
    run.Set("BestSurvivalModeScore", "int", "777");
    run.RunFromTitle(At(0.3, "click BtGoToStageSelectScene") + At(0.5, "click BtGoToOptionScene"),
                     0.7);
    EXPECT_EQ(run.Services(run.end, "SignIn"), 3);
    EXPECT_EQ(run.Services(run.end, "SubmitScore"), 3);
    EXPECT_EQ(GameServiceCalls(run.end).back(),
              json({{"op", "SubmitScore"}, {"id", "leaderboard_global_ranking"}, {"score", 777}}));
}

// Three screens give three lines. The filtered call list must be empty, which also rules out
// Initialize and Activate.
TEST(SignIn, OffAndroidEveryScreenWritesItsLineAndCallsNothing) {
    ScriptedRun run;
    run.platform = "desktop";
    run.Run("", At(0.3, "click BtGoToStageSelectScene") + At(0.5, "click BtGoToOptionScene"), 0.7);
    EXPECT_EQ(Count(run.end["log"], kSignInLine), 3);
    EXPECT_TRUE(GameServiceCalls(run.end).empty());
}

// best is text because it is handed to the settings command as it stands; rank and suffix are the
// contents of two separate labels.
struct RankCase {
    const char* what;
    std::string seed;
    std::string best;
    std::string rank, suffix;
};

class RankOfTheDay : public ::testing::TestWithParam<RankCase> {};

TEST_P(RankOfTheDay, ShowsTheRankWithItsSuffix) {
    SeededRun run(GetParam().seed);
    run.Set("BestSurvivalModeScore", "int", GetParam().best);
    run.RunFromTitle(
        At(0.3, "click BtGoToStageSelectScene") + At(0.5, std::string("click ") + kRankButton),
        0.8);
    EXPECT_EQ(Label(run.end, "GlobalRankingGPGSTextOnSurvivalModePanel"), GetParam().rank)
        << GetParam().what;
    EXPECT_EQ(Label(run.end, "GlobalRankingSuffix"), GetParam().suffix) << GetParam().what;
    // One click loads two pages, the top scores and those round the player, and the rank is worked
    // out from both.
    EXPECT_EQ(run.Services(run.end, "LoadScores"), 2);
}

// Today's scores are 4200 and 3100; the 9000 is two days old and counts only for all time. A
// player with 3500 therefore stands between them as second of the day.
const char* const kSeed = R"({"name": "Mina", "score": 4200}, {"name": "Joon", "score": 3100},
                             {"name": "Ari", "score": 9000, "daysAgo": 2})";

// With the added 2000, a best of 100 comes after 4200, 3100 and 2000 and is fourth, with no
// suffix. In the last case the 6000 appears on the top page only, so the player's 5000 is first on
// one page and not on the other, and the label shows "-". Tests are named by index because gtest
// allows no spaces or punctuation in names.
INSTANTIATE_TEST_SUITE_P(
    Seeded, RankOfTheDay,
    ::testing::Values(
        RankCase{"second of the day; yesterday's better score does not count", kSeed, "3500", "2",
                 "nd"},
        RankCase{"third", kSeed, "1000", "3", "rd"},
        RankCase{"the day's top score", kSeed, "5000", "1", "st"},
        // An equal score set earlier ranks first, yet the player shares the top score.
        RankCase{"a share of the top score", kSeed, "4200", "1", "st"},
        RankCase{"fourth: the number alone",
                 kSeed + std::string(R"(, {"name": "Sol", "score": 2000})"), "100", "4", ""},
        // A new top score that the page round the player does not list yet: first there, not
        // among the holders of the top score on the other.
        RankCase{"disagreeing pages", kSeed + std::string(R"(, {"name": "Sol", "score": 6000,
                 "topPagesOnly": true})"),
                 "5000", "-", ""}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// A sign-in that fails on Android leads to the same log line as a platform other than Android. No
// scores are requested and the rank label shows "-".
TEST(RankOfTheDay, NotSignedInItWritesItsLineAndAsksNothing) {
    SeededRun run(kSeed, "failure");
    run.RunFromTitle(
        At(0.3, "click BtGoToStageSelectScene") + At(0.5, std::string("click ") + kRankButton),
        0.8);
    EXPECT_EQ(run.Services(run.end, "LoadScores"), 0);
    EXPECT_EQ(Count(run.end["log"],
                    "안드로이드 플랫폼이 아니므로 GPGS의 Global Ranking 순위를 보여주는 코드를 "
                    "실행하지 않았음."),
              1);
    EXPECT_EQ(Label(run.end, "GlobalRankingGPGSTextOnSurvivalModePanel"), "-");
}

// Worked through for a best of 3500: today's order is Mina 4200, the player, Joon 3100, so row 2;
// over all time Ari's 9000 comes first and moves the player to row 3. The dump at 0.6 s falls
// between opening the screen at 0.5 s and closing it at 0.7 s.
TEST(ServiceScreens, TheLeaderboardShowsTodayAndAllTimeWithThePlayersRowMarked) {
    SeededRun run(kSeed);
    run.Set("BestSurvivalModeScore", "int", "3500");
    run.RunFromTitle(At(0.3, "click BtGoToStageSelectScene") +
                         At(0.5, "click BtShowLeaderBoardGlobalRanking") +
                         run.Dump(0.6, "shown.json") + At(0.7, "click BtCloseServiceScreen"),
                     0.9);
    const json shown = run.Read("shown.json");
    EXPECT_EQ(shown["panels"], json::array({"LeaderboardScreen"}));
    EXPECT_EQ(Label(shown, "TodayRow2Name"), "Player (you)");
    EXPECT_EQ(Label(shown, "TodayRow1Name"), "Mina");
    EXPECT_EQ(Label(shown, "AllTimeRow1Name"), "Ari");
    EXPECT_EQ(Label(shown, "AllTimeRow3Name"), "Player (you)");
    // The dump at the end of the run comes after the close button, so an empty list shows that the
    // screen is gone.
    EXPECT_EQ(run.end["panels"], json::array());
    // Taken from the dump made while the screen was open, where showing the leaderboard is the
    // latest call.
    EXPECT_EQ(
        GameServiceCalls(shown).back(),
        json({{"op", "ShowLeaderboards"}, {"id", "leaderboard_global_ranking"}, {"shown", true}}));
}

// Opened on the options page directly and dumped between the click that opens the screen and the
// one that closes it. With nothing unlocked, the title counts 0 of 16.
TEST(ServiceScreens, TheAchievementsScreenOpensFromTheOptionsPage) {
    ScriptedRun run;
    run.Run("Page_Options",
            At(0.3, "click BtOpenAchievementUI") + run.Dump(0.4, "shown.json") +
                At(0.5, "click BtCloseServiceScreen"),
            0.6);
    const json shown = run.Read("shown.json");
    EXPECT_EQ(shown["panels"], json::array({"AchievementsScreen"}));
    EXPECT_EQ(Label(shown, "AchievementsTitle"), "Achievements: 0 of 16");
    EXPECT_EQ(run.end["panels"], json::array());
}

// The back key closes the client's screen, as a phone's back does, and the page under it does
// not see the key: without the screen the same key leaves the page for the title.
struct BackOverScreenCase {
    const char* scene;
    const char* opens;
    const char* screen;
};

class ServiceScreenBackTest : public ::testing::TestWithParam<BackOverScreenCase> {};

// Presses back twice, with a dump in between. The first press may only close the screen and must
// leave the scene as it was; the second then takes the page to the title.
TEST_P(ServiceScreenBackTest, TheBackKeyClosesTheScreenAndNothingElse) {
    const BackOverScreenCase& c = GetParam();
    ScriptedRun run;
    run.Run(c.scene,
            At(0.3, std::string("click ") + c.opens) + run.Dump(0.4, "shown.json") +
                At(0.5, "back") + run.Dump(0.6, "closed.json") + At(0.7, "back"),
            0.9);
    EXPECT_EQ(run.Read("shown.json")["panels"], json::array({c.screen}));
    const json closed = run.Read("closed.json");
    EXPECT_EQ(closed["panels"], json::array());
    EXPECT_EQ(closed["scene"], std::string(c.scene)) << "the key went to the screen only";
    EXPECT_EQ(run.end["scene"], "TitleScreenScene") << "the next press is the page's";
}

// The screen's name serves as the test name, so it has to be unique in this list and consist of
// characters gtest accepts.
INSTANTIATE_TEST_SUITE_P(
    ServiceScreens, ServiceScreenBackTest,
    ::testing::Values(BackOverScreenCase{"StageSelectScene", "BtShowLeaderBoardGlobalRanking",
                                         "LeaderboardScreen"},
                      BackOverScreenCase{"Page_Options", "BtOpenAchievementUI",
                                         "AchievementsScreen"}),
    [](const auto& info) { return std::string(info.param.screen); });

// The first four calls come from opening the page. Signing out at 0.3 s adds one SignOut;
// switching account at 0.4 s adds another SignOut and then the whole start again, Initialize,
// Activate and SignIn, with no score submitted after it.
TEST(Account, SignOutAndSwitchingAccountSignOutAndIn) {
    ScriptedRun run;
    run.Run("Page_Options",
            At(0.3, "click BtLogOutGPGS") + At(0.4, "click BtLogInWithAnotherGoogleAccount"), 0.6);
    std::vector<std::string> ops;
    for (const json& call : GameServiceCalls(run.end)) ops.push_back(call["op"]);
    EXPECT_EQ(
        ops, (std::vector<std::string>{"Initialize", "Activate", "SignIn", "SubmitScore", "SignOut",
                                       "SignOut", "Initialize", "Activate", "SignIn"}));
    EXPECT_EQ(Count(run.end["log"], "재로그인"), 1);
}

struct OffAndroidCase {
    const char* scene;
    const char* button;
    const char* line;
};

class OffAndroid : public ::testing::TestWithParam<OffAndroidCase> {};

// Clicks one button on a desktop run and checks that the log line is the only effect: no service
// call, no panel, no change of scene.
TEST_P(OffAndroid, EachServiceAndCloudOperationOnlyWritesItsLine) {
    ScriptedRun run;
    run.platform = "desktop";
    run.Set("SaveData", "string", "stamp_1:A");
    // The dump at 0.25 s precedes the click at 0.3 s, so comparing all settings with it shows what
    // the click changed, leaving out anything the start-up stored.
    run.Run(GetParam().scene,
            run.Dump(0.25, "before.json") + At(0.3, std::string("click ") + GetParam().button),
            0.5);
    EXPECT_EQ(Count(run.end["log"], GetParam().line), 1) << GetParam().button;
    EXPECT_TRUE(GameServiceCalls(run.end).empty()) << GetParam().button;
    EXPECT_EQ(run.end["panels"], json::array()) << GetParam().button;
    EXPECT_EQ(run.end["settings"], run.Read("before.json")["settings"]) << GetParam().button;
    EXPECT_EQ(run.end["scene"], GetParam().scene);
}

// Each line is matched in full and must appear once, so a changed wording in the game has to be
// changed here too. The rank button's line is the one the failed sign-in test expects as well.
INSTANTIATE_TEST_SUITE_P(
    Operations, OffAndroid,
    ::testing::Values(
        OffAndroidCase{"Page_Options", "BtLogOutGPGS",
                       "안드로이드 플랫폼이 아니므로 GPGS에 로그아웃하는 코드를 실행하지 않았음."},
        OffAndroidCase{
            "Page_Options", "BtLogInWithAnotherGoogleAccount",
            "안드로이드 플랫폼이 아니므로 GPGS에 다시 로그인하는 코드를 실행하지 않았음."},
        OffAndroidCase{"Page_Options", "BtShowLeaderBoardGlobalRanking",
                       "안드로이드 플랫폼이 아니므로 GPGS의 Global Ranking 리더보드를 보여주는 "
                       "코드를 실행하지 않았음."},
        OffAndroidCase{"Page_Options", "BtOpenAchievementUI",
                       "안드로이드 플랫폼이 아니므로, 업적 UI를 열지 않았다."},
        OffAndroidCase{"StageSelectScene", kRankButton,
                       "안드로이드 플랫폼이 아니므로 GPGS의 Global Ranking 순위를 보여주는 코드를 "
                       "실행하지 않았음."},
        OffAndroidCase{"Page_Options", "BtOpenPanelCautionBeforeBackUp",
                       "안드로이드 플랫폼이 아니므로, 데이터 백업 창을 열지 않음."},
        OffAndroidCase{"Page_Options", "BtOpenPanelCautionBeforeRestore",
                       "안드로이드 플랫폼이 아니므로, Restore 창을 열지 않음."}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

}  // namespace
}  // namespace deflect::testing
