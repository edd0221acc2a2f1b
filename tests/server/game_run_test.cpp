// The real game, headless, against the real server: the front end's sign-in, rank of the day and
// cloud backup, as players meet them.

#include <gtest/gtest.h>

#include "tests/server/server_fixture.h"
#include "tests/support/dump_reading.h"
#include "tests/support/scripted_run.h"

namespace deflect::testing {
namespace {

using nlohmann::json;

// The stage select has signed in and submitted by then; the options page too.
constexpr double kSettled = 0.3;
const std::string kRankButton =
    "BtLoadAndShowUserRankOfGlobalRankingLeaderBoardOnSurvivalModePanel";
const std::vector<std::string> kBackedUp = {"SaveData", "BestSurvivalModeScore", "PlayLogs",
                                            "TheNumberOfPlayLogs"};

class GameRunTest : public ServerTest {
protected:
    // A run of one player's game with the server as its game services.
    void Play(ScriptedRun& run, const std::string& scene, const std::string& script,
              double seconds = 1.5) {
        run.dir.Write("server.toml",
                      "[services]\nbackend = \"server\"\nserver = \"" + server_->Url() + "\"\n");
        run.Run(scene, script, seconds, {"--config", (run.dir / "server.toml").string()});
    }
    static std::pair<std::string, std::string> RankShown(const json& dump) {
        return {Label(dump, "GlobalRankingGPGSTextOnSurvivalModePanel"),
                Label(dump, "GlobalRankingSuffix")};
    }
};

TEST_F(GameRunTest, TwoPlayersSubmitAndEachSeesTheirRankOfTheDayWithItsSuffix) {
    ScriptedRun mina, joon;
    mina.Set("BestSurvivalModeScore", "int", "3400");
    joon.Set("BestSurvivalModeScore", "int", "1200");
    // First sign-ins make the accounts; a new account cannot hold such scores yet.
    Play(mina, "StageSelectScene", "", kSettled);
    Play(joon, "StageSelectScene", "", kSettled);
    EXPECT_EQ(Query<int>("SELECT count(*) FROM players"), 2);
    EXPECT_EQ(Query<int>("SELECT count(*) FROM best_scores"), 0);
    AgeAccounts();

    const std::string showRank = At(kSettled, "click " + kRankButton);
    Play(mina, "StageSelectScene", showRank);
    Play(joon, "StageSelectScene", showRank);
    Play(mina, "StageSelectScene", showRank);
    EXPECT_EQ(Query<int>("SELECT count(*) FROM players"), 2);  // the same two players
    EXPECT_EQ(RankShown(mina.end), (std::pair<std::string, std::string>{"1", "st"}));
    EXPECT_EQ(RankShown(joon.end), (std::pair<std::string, std::string>{"2", "nd"}));
    // Each one's second query listed both players of the day.
    for (const ScriptedRun* run : {&mina, &joon}) {
        const json& log = run->end["log"];
        EXPECT_NE(std::find(log.begin(), log.end(), "배열 Length: 2"), log.end()) << log;
    }
}

TEST_F(GameRunTest, ABackupRestoresIntoAFreshDataFolderByteForByte) {
    ScriptedRun backup;
    backup.Set("SaveData", "string", "2024|05|01|12|00|00_1:A_2:B_3:F");
    backup.Set("BestSurvivalModeScore", "int", "1200");
    backup.Set("PlayLogs", "string", "2024-05-01 12:00 Level_2 B\n2024-05-01 11:00 Level_1 A\n");
    backup.Set("TheNumberOfPlayLogs", "int", "2");
    Play(backup, "Page_Options",
         At(kSettled, "click BtOpenPanelCautionBeforeBackUp") +
             At(kSettled + 0.2, "click BtPlayGameCloudDataSave"));
    ASSERT_TRUE(Active(backup.end, "PanelSavingDataToCloudIsDone"));

    // The same player on a fresh machine: the account travels, nothing else does.
    ScratchDir scratch;
    ScriptedRun restore;
    const RunResult token = RunDeflect(
        {"settings", "get", "SecretGameServicesToken", "--data", backup.Data() + "/account"});
    ASSERT_EQ(token.exitCode, 0) << token.err;
    const std::string value = token.out.substr(token.out.rfind('\t') + 1);
    restore.Set("Difficulty", "int", "2");
    const RunResult set =
        RunDeflect({"settings", "set", "SecretGameServicesToken", "string",
                    value.substr(0, value.size() - 1), "--data", restore.Data() + "/account"});
    ASSERT_EQ(set.exitCode, 0) << set.err;
    Play(restore, "Page_Options",
         At(kSettled, "click BtOpenPanelCautionBeforeRestore") +
             At(kSettled + 0.2, "click BtPlayGameCloudDataLoad"));
    ASSERT_TRUE(Active(restore.end, "PanelLoadingDataFromCloudIsDone"));
    for (const std::string& key : kBackedUp)
        EXPECT_EQ(restore.Setting(key), backup.Setting(key)) << key;
    EXPECT_EQ(restore.Setting("Difficulty"), json({{"int", 2}}));
}

TEST_F(GameRunTest, AStoppedServerShowsTheFailedPanelAndARestartedOneBacksUpAgain) {
    ScriptedRun run;
    run.Set("SaveData", "string", "2024|05|01|12|00|00_1:A");
    Play(run, "Page_Options", "", kSettled);  // signed in: the account exists
    const std::string backUp = At(kSettled, "click BtOpenPanelCautionBeforeBackUp") +
                               At(kSettled + 0.2, "click BtPlayGameCloudDataSave");
    server_->Stop();
    Play(run, "Page_Options", backUp);
    EXPECT_TRUE(Active(run.end, "PanelSavingDataToCloudIsFailed"));
    EXPECT_FALSE(Active(run.end, "PanelLoadingCloud"));

    server_->Start();
    Play(run, "Page_Options", backUp);
    EXPECT_TRUE(Active(run.end, "PanelSavingDataToCloudIsDone"));
    EXPECT_EQ(Query<std::string>("SELECT convert_from(data, 'UTF8') FROM saved_games WHERE name = "
                                 "'BasicLevelSaveData'"),
              "2024|05|01|12|00|00_1:A");
}

}  // namespace
}  // namespace deflect::testing
