#include "game/services/skipped_levels.h"

#include <gtest/gtest.h>

#include "game/rules/settings_keys.h"
#include "tests/support/test_world.h"

namespace deflect {
namespace {

TEST(SkippedLevels, AppendJoinsWithUnderscores) {
    struct Case {
        const char* record;
        int level;
        const char* after;
    };
    const Case cases[] = {
        {"", 7, "7"},  // none yet, or an empty record: no leading separator
        {"3", 7, "3_7"},
        {"7_12", 12, "7_12_12"},  // a level skipped twice stands in it twice
        {"29", 30, "29_30"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AppendSkippedLevel(c.record, c.level), c.after) << c.record << " + " << c.level;
}

TEST(SkippedLevels, RecordingAppendsToTheStoredRecord) {
    testing::TestWorld world;
    RecordSkippedLevel(world.settings(), 7);
    RecordSkippedLevel(world.settings(), 12);
    EXPECT_EQ(world.settings().GetString(keys::kSkippedLevels), "7_12");
}

}  // namespace
}  // namespace deflect
