/*
 * Checks how a level number is read from a scene name: the text between the first underscore and
 * the next one or the end, then that text as a whole decimal number.
 */
#include "game/rules/level_number.h"

#include <gtest/gtest.h>

namespace deflect {
namespace {

TEST(LevelNumber, IsTheDecimalAfterTheFirstUnderscore) {
    struct Case {
        const char* scene;
        const char* text;
        std::optional<int> number;
    };
    // Text and number are judged apart: "12a" and " 3" come back as text but give no number, and
    // neither does 99999999999, which does not fit an int.
    const Case cases[] = {
        {"Level_12", "12", 12},
        {"Level_1", "1", 1},
        {"SurvivalMode_0", "0", 0},
        {"Prototype1", "", std::nullopt},
        {"Level_", "", std::nullopt},
        {"Page_Options", "Options", std::nullopt},
        {"Level_12a", "12a", std::nullopt},
        {"Level_ 3", " 3", std::nullopt},
        {"Level_99999999999", "99999999999", std::nullopt},
        {"Level_7_b", "7", 7},
        {"", "", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LevelNumberText(c.scene), c.text) << c.scene;
        EXPECT_EQ(LevelNumber(c.scene), c.number) << c.scene;
    }
}

}  // namespace
}  // namespace deflect
