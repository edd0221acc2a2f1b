// What a cloud restore keeps aside for its undo, and what its done panel says.

#include "game/front_end/restore_undo.h"

#include <gtest/gtest.h>

#include "game/front_end/restore_summary.h"
#include "game/rules/settings_keys.h"
#include "tests/support/test_world.h"

namespace deflect {
namespace {

// Walks through one restore and its undo: keep the current values aside, overwrite them as a
// restore would, then undo. The play log keys are left unset at the start, to show that absence is
// kept as well.
TEST(RestoreUndo, PutsBackTheKeptValuesOnceAndAnAbsentOneIsAbsentAgain) {
    testing::TestWorld world;
    SettingsStore& settings = world.settings();
    settings.SetString(keys::kSaveData, "stamp_1:A_2:A");
    settings.SetInt(keys::kBestSurvivalModeScore, 5000);
    settings.SetInt(keys::kDifficulty, 1);
    const ProgressValues before = ReadProgressValues(settings);
    EXPECT_FALSE(CanUndoRestore(settings));

    // Keeping aside has to come before the first overwrite, as it reads the values that are stored
    // at that moment.
    KeepAsideBeforeRestore(settings);
    EXPECT_TRUE(CanUndoRestore(settings));
    settings.SetString(keys::kSaveData, "old_1:C_2:F");
    settings.SetInt(keys::kBestSurvivalModeScore, 1200);
    settings.SetString(keys::kPlayLogs, "");
    settings.SetInt(keys::kTheNumberOfPlayLogs, 0);

    EXPECT_TRUE(UndoRestore(settings));
    EXPECT_EQ(ReadProgressValues(settings), before);
    // The restore created both keys, so the undo has to delete them; writing some default back
    // would leave them present.
    EXPECT_FALSE(settings.HasKey(keys::kPlayLogs));
    EXPECT_FALSE(settings.HasKey(keys::kTheNumberOfPlayLogs));
    EXPECT_FALSE(CanUndoRestore(settings));
    // The difficulty is not one of the progress values, so it stays as the player set it.
    EXPECT_EQ(settings.GetInt(keys::kDifficulty), 1);

    // The undo used up what was kept, so a second one returns false and must leave this newer
    // score alone.
    settings.SetInt(keys::kBestSurvivalModeScore, 7);
    EXPECT_FALSE(UndoRestore(settings)) << "a second undo is not offered";
    EXPECT_EQ(settings.GetInt(keys::kBestSurvivalModeScore), 7);
    // Only the four values and nothing of the undo stay behind.
    for (const StoredSetting& stored : settings.List())
        EXPECT_EQ(stored.key.rfind("UndoRestore", 0), std::string::npos) << stored.key;
}

TEST(RestoreUndo, ANewRestoreKeepsOnlyWhatItReplaces) {
    testing::TestWorld world;
    SettingsStore& settings = world.settings();
    settings.SetString(keys::kPlayLogs, "line\n");
    KeepAsideBeforeRestore(settings);
    settings.DeleteKey(keys::kPlayLogs);
    settings.SetString(keys::kSaveData, "restored");
    // This keeping replaces the first one whole. The play log is absent by now, so its absence is
    // kept, and the undo must not bring back "line\n" from the earlier keeping.
    KeepAsideBeforeRestore(settings);
    settings.SetString(keys::kSaveData, "restored again");
    EXPECT_TRUE(UndoRestore(settings));
    EXPECT_EQ(settings.GetString(keys::kSaveData), "restored");
    EXPECT_FALSE(settings.HasKey(keys::kPlayLogs)) << "the first restore's keeping is gone";
}

TEST(RestoreSummary, SaysWhatCameBackAndWhatItReplaced) {
    const ProgressValues replaced{"s_1:A_2:A_3:B_4:C", 5000, "a\nb\nc\n", 3};
    // No play log here means that the backup's could not be read, so the summary reports the 3
    // lines already there as kept.
    ProgressValues restored{"s_1:B_2:F_3:F_4:F", 1200, std::nullopt, std::nullopt};
    // A level counts as cleared when its slot is not F: the replaced record has 2 A, 1 B and 1 C,
    // so 4.
    EXPECT_EQ(RestoreSummary(replaced, restored, 4, CultureNamed("en-US")),
              "Levels cleared: 1 (0 A, 1 B, 0 C), was 4 (2 A, 1 B, 1 C)\n"
              "Best score: 1,200, was 5,000\n"
              "Play log: 3 lines kept, the backup's could not be read");
    restored.playLogs = "a\n";
    restored.theNumberOfPlayLogs = 1;
    // Values never stored count as 0. The culture changes only the digit grouping, 1.200 for
    // 1,200, and a single line drops the plural.
    EXPECT_EQ(RestoreSummary(ProgressValues{}, restored, 4, CultureNamed("de-DE")),
              "Levels cleared: 1 (0 A, 1 B, 0 C), was 0 (0 A, 0 B, 0 C)\n"
              "Best score: 1.200, was 0\n"
              "Play log: 1 line, was 0 lines");
}

}  // namespace
}  // namespace deflect
