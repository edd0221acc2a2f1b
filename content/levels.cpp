/*
 * Holds the per-scene seconds as constant tables and lends them out as read-only spans. The arrays
 * are static, so a span stays valid for the whole run. In both tables entry k from 1 to 30 is
 * Level_k's, but entry 0 is survival in the first and the prototype in the second.
 */
#include "content/levels.h"

#include <array>

namespace deflect::content {

std::span<const StartingTime> StartingTimes() {
    // Survival, 30 levels and the prototype make 32; a missing row would compile and leave an
    // empty name with 0 seconds.
    static constexpr std::array<StartingTime, 32> kTimes = {{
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
    }};
    return kTimes;
}

std::span<const GradeThresholds> GradeThresholdsOfLevels() {
    // B's threshold is below A's in every row. With Level_7's {3, 18}, 12 seconds left reach B and
    // 18 reach A, more than the 15 it starts with.
    static constexpr std::array<GradeThresholds, kNumberOfStages + 1> kThresholds = {{
        {"Prototype1", 4, 11}, {"Level_1", 3, 33},   {"Level_2", 3, 15},   {"Level_3", 3, 15},
        {"Level_4", 2, 17},    {"Level_5", 2, 10},   {"Level_6", 2, 12},   {"Level_7", 3, 18},
        {"Level_8", 2, 17},    {"Level_9", 3, 24},   {"Level_10", 2, 22},  {"Level_11", 3, 11},
        {"Level_12", 2, 12},   {"Level_13", 15, 26}, {"Level_14", 68, 84}, {"Level_15", 45, 62},
        {"Level_16", 27, 40},  {"Level_17", 46, 60}, {"Level_18", 10, 30}, {"Level_19", 35, 56},
        {"Level_20", 25, 48},  {"Level_21", 8, 41},  {"Level_22", 6, 23},  {"Level_23", 17, 34},
        {"Level_24", 2, 9},    {"Level_25", 3, 7},   {"Level_26", 14, 19}, {"Level_27", 7, 35},
        {"Level_28", 35, 53},  {"Level_29", 4, 7},   {"Level_30", 8, 11},
    }};
    return kThresholds;
}

}  // namespace deflect::content
