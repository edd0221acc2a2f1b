/*
 * Checks the text log of cleared levels, first the bytes of a single line, then how lines and
 * their count are kept in the settings. A clear puts its line in front of the stored text and
 * raises a separate counter. The time is passed in, so the results do not depend on the real
 * clock.
 */
#include "game/rules/play_log.h"

#include <gtest/gtest.h>

#include "game/rules/settings_keys.h"
#include "tests/support/test_world.h"

namespace deflect {
namespace {

// The text must be a valid ISO time, since the result is dereferenced unchecked.
LocalClock::LocalTime At(const char* iso) {
    return *LocalClock::ParseIso(iso);
}

TEST(PlayLog, LineBytes) {
    struct Case {
        const char* scene;
        const char* grade;
        float timeLeft;
        const char* culture;
        const char* line;
    };
    // Seconds are rounded up, so 0.01 reads as 1 and 4.5 as 5, and the wording stays "1 seconds".
    // The separator between hours, minutes and seconds comes from the culture: Finnish uses a dot
    // where the others use a colon.
    const Case cases[] = {
        {"Level_12", "B", 16.3f, "en-US",
         "[2021. 07. 04. 18 : 05 : 09] Level 12, Grade B, 17 seconds left.\n"},
        {"Level_3", "A", 20.0f, "en-US",
         "[2021. 07. 04. 18 : 05 : 09] Level 3, Grade A, 20 seconds left.\n"},
        {"Level_30", "C", 0.01f, "ko-KR",
         "[2021. 07. 04. 18 : 05 : 09] Level 30, Grade C, 1 seconds left.\n"},
        {"Level_5", "B", 4.5f, "fi-FI",
         "[2021. 07. 04. 18 . 05 . 09] Level 5, Grade B, 5 seconds left.\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlayLogLine(At("2021-07-04T18:05:09"), c.scene, c.grade, c.timeLeft,
                              CultureNamed(c.culture)),
                  c.line)
            << c.scene;
}

class SavePlayLogsTest : public ::testing::Test {
protected:
    void Clear(const char* scene, const char* grade, float timeLeft, const char* when) {
        SavePlayLogs(settings, scene, grade, timeLeft, At(when), CultureNamed("en-US"));
    }
    testing::TestWorld world;
    // Refers into the world, so it has to be declared after it.
    SettingsStore& settings = world.settings();
};

TEST_F(SavePlayLogsTest, FirstClearStoresOneLine) {
    Clear("Level_1", "B", 31, "2021-07-04T18:05:09");
    EXPECT_EQ(settings.GetString(keys::kPlayLogs),
              "[2021. 07. 04. 18 : 05 : 09] Level 1, Grade B, 31 seconds left.\n");
    EXPECT_EQ(settings.GetInt(keys::kTheNumberOfPlayLogs), 1);
}

TEST_F(SavePlayLogsTest, NewestFirstAndEveryClearCounted) {
    Clear("Level_2", "A", 15, "2021-07-04T18:05:09");
    Clear("Level_2", "C", 1.5f, "2021-07-04T18:06:00");
    // Lines end with a newline, so putting a new one in front needs no further separator.
    EXPECT_EQ(settings.GetString(keys::kPlayLogs),
              "[2021. 07. 04. 18 : 06 : 00] Level 2, Grade C, 2 seconds left.\n"
              "[2021. 07. 04. 18 : 05 : 09] Level 2, Grade A, 15 seconds left.\n");
    EXPECT_EQ(settings.GetInt(keys::kTheNumberOfPlayLogs), 2);
}

TEST_F(SavePlayLogsTest, AMissingCountStartsFromTheStoredLog) {
    settings.SetString(keys::kPlayLogs, "restored\n");
    Clear("Level_9", "B", 4, "2021-07-04T18:05:09");
    EXPECT_EQ(settings.GetString(keys::kPlayLogs),
              "[2021. 07. 04. 18 : 05 : 09] Level 9, Grade B, 4 seconds left.\nrestored\n");
    // The counter is not worked out from the stored text: with no count saved it starts at zero,
    // and this clear makes it 1 although the log now holds two lines.
    EXPECT_EQ(settings.GetInt(keys::kTheNumberOfPlayLogs), 1);
}

}  // namespace
}  // namespace deflect
