// The front end's readers of stored and restored text: the progress record and the skipped-level
// record as the stage select reads them, an entrance's target, restored numbers.

#include <limits>

#include <gtest/gtest.h>

#include "game/front_end/bt_enter_stage.h"
#include "game/front_end/restored_number.h"
#include "game/front_end/skipped_level_entrances.h"
#include "game/front_end/stage_select_grades.h"

namespace deflect {
namespace {

// The record is split at underscores, and the piece after "stamp" belongs to level 1, the next to
// level 2, whatever number it carries. In "stamp_1:A_2B_3:_4" the pieces "2B" and "4" have no
// colon and read as F, while "3:" has one with nothing after it and gives an empty grade.
TEST(StageSelectGrades, ReadsEachSlotByPositionAndABrokenOneAsNotCleared) {
    struct Case {
        const char* record;
        std::vector<std::string> grades;  // levels 1 to 4
    };
    const Case cases[] = {
        {"stamp_1:A_2:B_3:C_4:F", {"A", "B", "C", "F"}},
        {"stamp_9:A_8:B_1:C_2:X", {"A", "B", "C", "X"}},  // the numbers are not read
        {"stamp_1:A_2:B", {"A", "B", "F", "F"}},          // cut short
        {"stamp_1:A_2B_3:_4", {"A", "F", "", "F"}},       // no colon, or no grade after it
        {"", {"F", "F", "F", "F"}},
        {"stamp", {"F", "F", "F", "F"}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> grades = StageSelectGrades(c.record, 4);
        // Slot 0 belongs to no level, so that a level's number is its index: four levels make five
        // entries. A count of zero or less leaves just that slot.
        ASSERT_EQ(grades.size(), 5u);
        EXPECT_EQ(std::vector<std::string>(grades.begin() + 1, grades.end()), c.grades) << c.record;
    }
    EXPECT_EQ(StageSelectGrades("stamp_1:A", 0).size(), 1u);
    EXPECT_EQ(StageSelectGrades("stamp_1:A", -3).size(), 1u);
}

// The grade must match exactly: a small letter or a doubled one opens nothing, nor does the empty
// grade that a piece like "3:" yields.
TEST(StageSelectGrades, OnlyAGradeOfAClearOpensTheNextLevel) {
    for (const char* grade : {"A", "B", "C"}) EXPECT_TRUE(OpensNextLevel(grade)) << grade;
    for (const char* grade : {"F", "", "a", "AA", "S"})
        EXPECT_FALSE(OpensNextLevel(grade)) << grade;
}

TEST(SkippedLevels, EachSkipOpensTheNextEntranceAndBadPiecesOpenNothing) {
    struct Case {
        const char* record;
        std::vector<int32_t> levels;
        std::vector<int32_t> entrances;
    };
    // A skip of level n opens entrance n + 1 as long as that is at most 30, so "29_30" lists both
    // levels but opens only 30. In the last row each piece fails by itself: 0 and 31 are out of
    // range, and signs, spaces, fractions and numbers too large are refused.
    const Case cases[] = {
        {"3_7", {3, 7}, {4, 8}},
        {"7_12_12", {7, 12, 12}, {8, 13, 13}},  // twice skipped, twice named
        {"30", {30}, {}},                       // the last level has no entrance after it
        {"29_30", {29, 30}, {30}},
        {"", {}, {}},
        {"_3__4_", {3, 4}, {4, 5}},
        {"x_0_31_-2_+5_ 5_5 _2.5_99999999999", {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SkippedLevelNumbers(c.record, 30), c.levels) << c.record;
        EXPECT_EQ(EntrancesOpenedBySkips(c.record, 30), c.entrances) << c.record;
    }
}

TEST(EntranceSceneName, IsThePartBetweenTheFirstColonAndTheNext) {
    EXPECT_EQ(EntranceSceneName("BtGoTo:Level_12"), "Level_12");
    EXPECT_EQ(EntranceSceneName("BtGoTo:Level_3:left"), "Level_3");
    // Nothing after the colon and no colon at all both give an empty name, so a caller cannot tell
    // the two apart.
    EXPECT_EQ(EntranceSceneName("BtGoTo:"), "");
    EXPECT_EQ(EntranceSceneName("BtGoToLevel_3"), "");
}

TEST(RestoredNumber, IsADecimalWholeNumberAsABackupWritesIt) {
    struct Case {
        const char* text;
        std::optional<int32_t> value;
    };
    // A leading plus is accepted here, unlike in the skipped levels. It cannot simply be dropped
    // before parsing, though, or "+-5" would pass as -5. Both ends of the 32-bit range are read,
    // and one past the top gives no value instead of wrapping.
    const Case cases[] = {
        {"1200", 1200},
        {"0", 0},
        {"-15", -15},
        {"+15", 15},
        {"2147483647", std::numeric_limits<int32_t>::max()},
        {"-2147483648", std::numeric_limits<int32_t>::min()},
        {"2147483648", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"+-5", std::nullopt},
        {" 12", std::nullopt},
        {"12 ", std::nullopt},
        {"12.5", std::nullopt},
        {"1,200", std::nullopt},
        {"0x10", std::nullopt},
        {"twelve", std::nullopt},
    };
    // Comparing optionals keeps a refused text apart from a real "0".
    for (const Case& c : cases) EXPECT_EQ(ParseRestoredNumber(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace deflect
