/*
 * Checks the saved progress text: a time stamp followed by one "_number:grade" slot per level.
 * MergeGrade works on the text alone and returns the record to store, SlotGrade reads one slot
 * back, and SavePlayData ties the merge to the settings store, the scene name and the clock time.
 * A grade that is no improvement must leave the stored text as it was, stamp included.
 */
#include "game/rules/progress_record.h"

#include <gtest/gtest.h>

#include "game/rules/settings_keys.h"
#include "platform/log/log.h"
#include "tests/support/test_world.h"

namespace deflect {
namespace {

constexpr const char* kStamp = "2021|07|04|18|05|09";

LocalClock::LocalTime July4th() {
    return *LocalClock::ParseIso("2021-07-04T18:05:09");
}

TEST(ProgressRecord, StampIsTheLocalTimeWithBars) {
    EXPECT_EQ(RecordStamp(July4th()), kStamp);
}

TEST(ProgressRecord, FirstClearBuildsEverySlot) {
    EXPECT_EQ(MergeGrade(std::nullopt, 1, "B", 30, kStamp),
              "2021|07|04|18|05|09_1:B_2:F_3:F_4:F_5:F_6:F_7:F_8:F_9:F_10:F_11:F_12:F_13:F_14:F"
              "_15:F_16:F_17:F_18:F_19:F_20:F_21:F_22:F_23:F_24:F_25:F_26:F_27:F_28:F_29:F_30:F");
}

// Grades rank F, C, B, A, and only a better one changes the record. A change rebuilds all 4 slots
// under the new stamp, with absent or malformed ones as F; otherwise the stored text comes back
// untouched.
TEST(ProgressRecord, MergesByGradeOrder) {
    struct Case {
        const char* name;
        std::optional<std::string> stored;
        int32_t level;
        const char* grade;
        std::string expected;
    };
    const std::string old = "2020|01|02|03|04|05";
    // Slots count by position, not by their written number. In "_7:A_9:B_3:F_4:F_5:A" the third
    // slot's F loses to B, the numbers become 1 to 4 and the fifth slot is dropped. In
    // "_1:A_B_3:F_4:F" the second piece, "B", has no colon, so it counts as F and C beats it.
    const Case cases[] = {
        {"first clear is level 2", std::nullopt, 2, "A", "NEW_1:F_2:A_3:F_4:F"},
        {"A kept over B", old + "_1:A_2:C_3:F_4:F", 1, "B", old + "_1:A_2:C_3:F_4:F"},
        {"A over B", old + "_1:B_2:C_3:F_4:F", 1, "A", "NEW_1:A_2:C_3:F_4:F"},
        {"C does not beat C", old + "_1:B_2:C_3:F_4:F", 2, "C", old + "_1:B_2:C_3:F_4:F"},
        {"C over F", old + "_1:B_2:C_3:F_4:F", 3, "C", "NEW_1:B_2:C_3:C_4:F"},
        {"B over C", old + "_1:B_2:C_3:F_4:F", 2, "B", "NEW_1:B_2:B_3:F_4:F"},
        {"F beats nothing", old + "_1:B_2:C_3:F_4:F", 3, "F", old + "_1:B_2:C_3:F_4:F"},
        {"an undated stamp", "SaveData_1:F_2:C_3:F_4:F", 2, "A", "NEW_1:F_2:A_3:F_4:F"},
        {"an unknown slot text is never beaten", old + "_1:X_2:F_3:F_4:F", 1, "A",
         old + "_1:X_2:F_3:F_4:F"},
        {"renumbered by position, cut at N", old + "_7:A_9:B_3:F_4:F_5:A", 3, "B",
         "NEW_1:A_2:B_3:B_4:F"},
        {"missing slots are not cleared", old + "_1:A", 3, "C", "NEW_1:A_2:F_3:C_4:F"},
        {"a slot without a colon is not cleared", old + "_1:A_B_3:F_4:F", 2, "C",
         "NEW_1:A_2:C_3:F_4:F"},
        {"an empty record", std::string(), 1, "C", "NEW_1:C_2:F_3:F_4:F"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MergeGrade(c.stored, c.level, c.grade, 4, "NEW"), c.expected) << c.name;
}

TEST(ProgressRecord, SlotsAreReadByPosition) {
    // The third slot, "3:C:x", reads as C, since a second colon ends the grade. The fourth has no
    // colon and the fifth does not exist, so both give no value.
    const std::string record = "S_1:A_9:B_3:C:x_4";
    EXPECT_EQ(SlotGrade(record, 1), "A");
    EXPECT_EQ(SlotGrade(record, 2), "B");
    EXPECT_EQ(SlotGrade(record, 3), "C");
    EXPECT_EQ(SlotGrade(record, 4), std::nullopt);
    EXPECT_EQ(SlotGrade(record, 5), std::nullopt);
}

class SavePlayDataTest : public ::testing::Test {
protected:
    testing::TestWorld world;
    // Bound from the world, which therefore has to be declared first.
    SettingsStore& settings = world.settings();
};

TEST_F(SavePlayDataTest, CreatesThenKeepsTheBestGrade) {
    SavePlayData(settings, "Level_2", "C", 3, July4th());
    EXPECT_EQ(settings.GetString(keys::kSaveData), "2021|07|04|18|05|09_1:F_2:C_3:F");

    const auto later = *LocalClock::ParseIso("2021-07-05T09:00:00");
    // The same grade on a later day must not move the stamp; only the A below does.
    SavePlayData(settings, "Level_2", "C", 3, later);
    EXPECT_EQ(settings.GetString(keys::kSaveData), "2021|07|04|18|05|09_1:F_2:C_3:F");
    SavePlayData(settings, "Level_2", "A", 3, later);
    EXPECT_EQ(settings.GetString(keys::kSaveData), "2021|07|05|09|00|00_1:F_2:A_3:F");
}

TEST_F(SavePlayDataTest, ASceneThatIsNoLevelRecordsNothing) {
    for (const char* scene : {"Prototype1", "SurvivalMode_0", "Level_4"}) {
        // The log is emptied for each scene, so the single line expected below belongs to this
        // scene alone. "Level_4" is refused because the game is given only 3 levels.
        Log::Reset();
        SavePlayData(settings, scene, "A", 3, July4th());
        EXPECT_FALSE(settings.HasKey(keys::kSaveData)) << scene;
        ASSERT_EQ(Log::Lines().size(), 1u) << scene;
        EXPECT_NE(Log::Lines()[0].find(scene), std::string::npos);
    }
}

}  // namespace
}  // namespace deflect
