/*
 * Supplies the table that TimeLimit looks the active scene up in by its exact name. The row for
 * SurvivalMode_0 is a score that counts up from 10, while the others are seconds that count down.
 */
#include "game/rules/starting_times.h"

namespace deflect {

// The std::less<> comparator lets a lookup take a string_view without building a string. A scene
// without a row gets no countdown, so a new level needs one here.
std::map<std::string, float, std::less<>> TimeLimitsOfScenes() {
    return {
        {"SurvivalMode_0", 10},
        {"Level_1", 30},
        {"Level_2", 15},
        {"Level_3", 15},
        {"Level_4", 1},
        {"Level_5", 15},
        {"Level_6", 15},
        {"Level_7", 15},
        {"Level_8", 5},
        {"Level_9", 15},
        {"Level_10", 15},
        {"Level_11", 15},
        {"Level_12", 15},
        {"Level_13", 30},
        {"Level_14", 120},
        {"Level_15", 60},
        {"Level_16", 60},
        {"Level_17", 60},
        {"Level_18", 15},
        {"Level_19", 60},
        {"Level_20", 60},
        {"Level_21", 45},
        {"Level_22", 45},
        {"Level_23", 20},
        {"Level_24", 15},
        {"Level_25", 11},
        {"Level_26", 30},
        {"Level_27", 15},
        {"Level_28", 30},
        {"Level_29", 3},
        {"Level_30", 15},
        // The test bed counts from enough time to reach every grade of its criteria.
        {"Prototype1", 15},
    };
}

}  // namespace deflect
