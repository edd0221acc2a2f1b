// Cloud backup and restore on the options page, through the binary over the emulated saved games
// (which outlive the data reset and the run, as a real cloud does), and the undo of a restore.

#include <string>

#include <gtest/gtest.h>

#include "tests/support/dump_reading.h"
#include "tests/support/scripted_run.h"

namespace deflect::testing {
namespace {
using nlohmann::json;

constexpr const char* kOptions = "Page_Options";

// The confirming click comes 0.1 s after the one that opens the caution; the tests look at the
// outcome at least 0.3 s after the first click.
std::string BackUp(double at) {
    return At(at, "click BtOpenPanelCautionBeforeBackUp") +
           At(at + 0.1, "click BtPlayGameCloudDataSave");
}

std::string Restore(double at) {
    return At(at, "click BtOpenPanelCautionBeforeRestore") +
           At(at + 0.1, "click BtPlayGameCloudDataLoad");
}

// The four values a backup carries, as the settings of a dump hold them.
json Progress(const json& dump) {
    json progress = json::object();
    // A key missing from the dump is left out here too, so comparing two results tells an absent
    // value from an empty or zero one.
    for (const char* key : {"SaveData", "BestSurvivalModeScore", "PlayLogs", "TheNumberOfPlayLogs"})
        if (dump["settings"].contains(key)) progress[key] = dump["settings"][key];
    return progress;
}

// The numbers are passed as text, and the kind beside them says how they are stored. The line
// count is the caller's to match with the log.
void StoreProgress(ScriptedRun& run, const std::string& record, const std::string& best,
                   const std::string& logs, const std::string& lines) {
    run.Set("SaveData", "string", record);
    run.Set("BestSurvivalModeScore", "int", best);
    run.Set("PlayLogs", "string", logs);
    run.Set("TheNumberOfPlayLogs", "int", lines);
}

// Levels 1 to 3 are cleared with A, B and C, and the other 27 are F, which the restore summary
// does not count as cleared.
const std::string kRecord =
    "2024|05|01|12|00|00_1:A_2:B_3:C_4:F_5:F_6:F_7:F_8:F_9:F_10:F_11:F_12:F_13:F_14:F_15:F_16:F_"
    "17:F_18:F_19:F_20:F_21:F_22:F_23:F_24:F_25:F_26:F_27:F_28:F_29:F_30:F";
const std::string kLogs =
    "[2024. 05. 01. 12 : 00 : 00] Level 3, Grade C, 2 seconds left.\n"
    "[2024. 04. 30. 09 : 10 : 11] Level 2, Grade B, 14 seconds left.\n";

TEST(CloudBackup, BackUpResetRestoreBringsTheFourValuesBackAndKeepsTheResetsDifficulty) {
    ScriptedRun run;
    StoreProgress(run, kRecord, "4321", kLogs, "2");
    // Neither this nor the skipped levels belong to the backup. The 0 differs from the 2 found
    // after the reset, so a restore that carried the difficulty would show.
    run.Set("Difficulty", "int", "0");
    run.Set("SkippedLevels", "string", "4");
    // The reset between backup and restore removes the local values, so those found at 2.0 can
    // only have come from the cloud. It also leaves the options page, which is why the script
    // opens it again at 1.4.
    run.Run(kOptions,
            run.Dump(0.2, "before.json") + BackUp(0.3) + run.Dump(0.7, "backed-up.json") +
                At(0.8, "click BtClosePanelSavingDataToCloudIsDone") +
                At(0.9, "click BtOnoffPanelResetDataOfGroupOfData") +
                At(1.0, "click BtKillAllSettings") + At(1.4, "click BtGoToOptionScene") +
                Restore(1.6) + run.Dump(2.0, "restored.json") +
                At(2.1, "click BtClosePanelLoadingDataToCloudIsDone"),
            2.3);
    const json before = run.Read("before.json");
    // The whole list is compared, so this also shows that the caution panel has closed.
    EXPECT_EQ(run.Read("backed-up.json")["panels"], json::array({"PanelSavingDataToCloudIsDone"}));
    const json restored = run.Read("restored.json");
    EXPECT_EQ(restored["panels"], json::array({"PanelLoadingDataFromCloudIsDone"}));
    EXPECT_EQ(Progress(restored), Progress(before));
    EXPECT_EQ(restored["settings"]["Difficulty"], json({{"int", 2}}));
    EXPECT_FALSE(restored["settings"].contains("SkippedLevels")) << "not carried by the backup";
    EXPECT_EQ(run.end["panels"], json::array());
    EXPECT_FALSE(DumpedFields(run.end, "UINotStage", "UINotStage")["isWorkingWithCloud"]);
}

TEST(CloudBackup, AFreshInstallationBacksUpNothing) {
    ScriptedRun run;
    run.Run(kOptions, BackUp(0.3), 0.6);
    EXPECT_EQ(run.end["panels"], json::array({"PanelSavingDataToCloudIsFailed"}));
    // The backup fails before it opens a saved game, so no empty one is left in the cloud.
    EXPECT_EQ(run.Services(run.end, "OpenSavedGame"), 0);
    EXPECT_TRUE(DumpedFields(run.end, "UINotStage", "UINotStage")["isWorkingWithCloud"])
        << "until the failed panel is closed";
}

TEST(CloudBackup, ARestoreFromAnAccountThatNeverBackedUpFailsAndChangesNothing) {
    ScriptedRun run;
    StoreProgress(run, kRecord, "4321", kLogs, "2");
    run.Run(kOptions, run.Dump(0.2, "before.json") + Restore(0.3), 0.6);
    EXPECT_EQ(run.end["panels"], json::array({"PanelLoadingDataFromCloudIsFailed"}));
    // All settings are compared, not just the four that a restore replaces.
    EXPECT_EQ(run.end["settings"], run.Read("before.json")["settings"]);
    EXPECT_FALSE(Active(run.end, "BtUndoRestore")) << "nothing was replaced";
}

TEST(CloudBackup, AnEmptyPlayLogComesBackEmptyRatherThanAbsent) {
    ScriptedRun run;
    // Only the record is set; the best score, the log and its count are absent when the backup
    // runs.
    run.Set("SaveData", "string", kRecord);
    run.Run(kOptions, BackUp(0.3), 0.6);
    ASSERT_EQ(run.end["panels"], json::array({"PanelSavingDataToCloudIsDone"}));
    json sizes = json::object();
    for (const json& call : run.end["services"])
        if (call["op"] == "WriteSavedGame") sizes[call["name"].get<std::string>()] = call["size"];
    // The absent numbers are written as one character each and the absent log as zero bytes, so
    // the cloud holds four saved games even here.
    EXPECT_EQ(sizes, json({{"BasicLevelSaveData", kRecord.size()},
                           {"BestSurvivalModeScore", 1},
                           {"PlayLogs", 0},
                           {"TheNumberOfPlayLogs", 1}}));
    // The page is left and opened again after the restore, so its play log panel is filled from
    // the restored settings.
    run.Run(kOptions,
            Restore(0.3) + At(0.7, "click BtClosePanelLoadingDataToCloudIsDone") + At(0.8, "back") +
                At(1.0, "click BtGoToOptionScene"),
            1.2);
    // The log was absent before the backup and is now present with empty text; the count likewise
    // comes back as 0.
    EXPECT_EQ(run.Setting("PlayLogs"), json({{"string", ""}}));
    EXPECT_EQ(run.Setting("TheNumberOfPlayLogs"), json({{"int", 0}}));
    EXPECT_EQ(Label(run.end, "ContentOfPanelPlayLogs"), "");
}

TEST(CloudBackup, TheBackKeyWaitsFromTheConfirmationUntilTheOutcomeIsClosed) {
    ScriptedRun run;
    run.Set("SaveData", "string", kRecord);
    // The back key is pressed with the caution open, after the confirmation and with the outcome
    // showing. Had one press worked, the dump at 0.65 would show another scene.
    run.Run(kOptions,
            At(0.3, "click BtOpenPanelCautionBeforeBackUp") + At(0.35, "back") +
                At(0.4, "click BtPlayGameCloudDataSave") + At(0.45, "back") + At(0.6, "back") +
                run.Dump(0.65, "done.json") + At(0.7, "click BtClosePanelSavingDataToCloudIsDone") +
                At(0.8, "back"),
            1.0);
    EXPECT_EQ(run.Read("done.json")["scene"], kOptions);
    // With the outcome closed at 0.7, the same key at 0.8 leaves the page.
    EXPECT_EQ(run.end["scene"], "TitleScreenScene");
}

// An older backup over better progress: the restore replaces it, as a restore does, and the
// undo puts it back exactly, once.
TEST(RestoreUndo, PutsTheReplacedProgressBackByteForByteOnce) {
    ScriptedRun run;
    // Three slots rather than thirty, so an undo or restore that rebuilt the record instead of
    // copying it would show.
    const std::string older = "2023|01|01|00|00|00_1:C_2:F_3:F";
    StoreProgress(run, older, "1200",
                  "[2023. 01. 01. 00 : 00 : 00] Level 1, Grade C, 1 seconds left.\n", "1");
    run.Run(kOptions, BackUp(0.3), 0.6);
    // The rest of the test needs this backup, so it stops here if none was made.
    ASSERT_EQ(run.end["panels"], json::array({"PanelSavingDataToCloudIsDone"}));

    // Overwrites the local values between the runs; the saved games keep the older ones.
    StoreProgress(run, kRecord, "5000", kLogs, "2");
    run.Run(kOptions,
            run.Dump(0.2, "better.json") + Restore(0.3) + run.Dump(0.7, "restored.json") +
                At(0.8, "click BtClosePanelLoadingDataToCloudIsDone") +
                At(0.9, "click BtUndoRestore") + run.Dump(1.0, "undone.json"),
            1.1);
    const json better = run.Read("better.json");
    const json restored = run.Read("restored.json");
    EXPECT_EQ(restored["settings"]["BestSurvivalModeScore"], json({{"int", 1200}}));
    EXPECT_EQ(restored["settings"]["SaveData"], json({{"string", older}}));
    // The first figures are the restored ones, the second those replaced: the older record has
    // only level 1 cleared, with a C, while kRecord has three levels cleared.
    EXPECT_EQ(Label(restored, "TextRestoreSummary"),
              "Levels cleared: 1 (0 A, 0 B, 1 C), was 3 (1 A, 1 B, 1 C)\n"
              "Best score: 1,200, was 5,000\n"
              "Play log: 1 line, was 2 lines");
    EXPECT_TRUE(Active(restored, "BtUndoRestore"));
    const json undone = run.Read("undone.json");
    EXPECT_EQ(Progress(undone), Progress(better));
    EXPECT_FALSE(Active(undone, "BtUndoRestore")) << "a second undo is not offered";

    // An empty script just opens the page, so this reads what the undo left stored.
    run.Run(kOptions, "", 0.3);
    EXPECT_FALSE(Active(run.end, "BtUndoRestore")) << "nor on the next visit";
    EXPECT_EQ(Progress(run.end), Progress(better));
}

TEST(RestoreUndo, IsOfferedUntilTheDataReset) {
    ScriptedRun run;
    run.Set("SaveData", "string", kRecord);
    run.Run(kOptions, BackUp(0.3), 0.6);
    // The restore gets a run of its own, so the undo offered in the next run must come from stored
    // data.
    run.Run(kOptions, Restore(0.3) + At(0.7, "click BtClosePanelLoadingDataToCloudIsDone"), 0.8);
    run.Run(kOptions,
            run.Dump(0.2, "offered.json") + At(0.3, "click BtOnoffPanelResetDataOfGroupOfData") +
                At(0.4, "click BtKillAllSettings") + At(0.8, "click BtGoToOptionScene"),
            1.0);
    EXPECT_TRUE(Active(run.Read("offered.json"), "BtUndoRestore")) << "kept across runs";
    // Checked before the button, which would also be missing if the script had not come back to
    // this page.
    EXPECT_EQ(run.end["scene"], kOptions);
    EXPECT_FALSE(Active(run.end, "BtUndoRestore"));
}

}  // namespace
}  // namespace deflect::testing
