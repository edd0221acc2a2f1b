/*
 * Pins the grading table and the starting times to literal copies, so a change to either has to be
 * made here as well. GradeCriteriaTable() supplies the criteria, and GradeOfScene picks a scene's
 * entry and compares the time with its two limits. The tests check the entries first, then the
 * grades on both sides of each limit, then scenes that have no entry, where the log is read too.
 */
#include "game/rules/grade_criteria.h"

#include <cmath>

#include <gtest/gtest.h>

#include "game/rules/starting_times.h"
#include "platform/log/log.h"

namespace deflect {
namespace {

// Both limits are inclusive: a time of at least aFrom is an A, from bFrom up to aFrom a B, a
// smaller time above zero a C, and zero or less an F.
struct Thresholds {
    const char* scene;
    float bFrom;
    float aFrom;
};

// Entry k is Level_k; entry 0 the prototype.
constexpr Thresholds kTable[] = {
    {"Prototype1", 4, 11}, {"Level_1", 3, 33},   {"Level_2", 3, 15},   {"Level_3", 3, 15},
    {"Level_4", 2, 17},    {"Level_5", 2, 10},   {"Level_6", 2, 12},   {"Level_7", 3, 18},
    {"Level_8", 2, 17},    {"Level_9", 3, 24},   {"Level_10", 2, 22},  {"Level_11", 3, 11},
    {"Level_12", 2, 12},   {"Level_13", 15, 26}, {"Level_14", 68, 84}, {"Level_15", 45, 62},
    {"Level_16", 27, 40},  {"Level_17", 46, 60}, {"Level_18", 10, 30}, {"Level_19", 35, 56},
    {"Level_20", 25, 48},  {"Level_21", 8, 41},  {"Level_22", 6, 23},  {"Level_23", 17, 34},
    {"Level_24", 2, 9},    {"Level_25", 3, 7},   {"Level_26", 14, 19}, {"Level_27", 7, 35},
    {"Level_28", 35, 53},  {"Level_29", 4, 7},   {"Level_30", 8, 11},
};

TEST(GradeCriteria, HoldEveryLevelInIndexOrder) {
    const std::vector<GradeCriterion> criteria = GradeCriteriaTable();
    // ASSERT, because the loop indexes kTable by the size of criteria and would read past its end
    // if criteria were longer.
    ASSERT_EQ(criteria.size(), std::size(kTable));
    for (size_t k = 0; k < criteria.size(); ++k) {
        EXPECT_EQ(criteria[k].sceneName, kTable[k].scene) << k;
        EXPECT_EQ(criteria[k].bFrom, kTable[k].bFrom) << k;
        EXPECT_EQ(criteria[k].aFrom, kTable[k].aFrom) << k;
    }
}

TEST(GradeCriteria, EveryLevelGradesAtItsBoundaries) {
    const std::vector<GradeCriterion> criteria = GradeCriteriaTable();
    for (const Thresholds& level : kTable) {
        const auto grade = [&](float t) { return GradeOfScene(t, level.scene, criteria); };
        EXPECT_EQ(grade(level.aFrom), "A") << level.scene;
        EXPECT_EQ(grade(level.aFrom + 100), "A") << level.scene;
        // nextafter gives the largest float below the limit, so the check fails if the comparison
        // is off by even one step.
        EXPECT_EQ(grade(std::nextafter(level.aFrom, 0.0f)), "B") << level.scene;
        EXPECT_EQ(grade(level.bFrom), "B") << level.scene;
        EXPECT_EQ(grade(std::nextafter(level.bFrom, 0.0f)), "C") << level.scene;
        EXPECT_EQ(grade(1e-6f), "C") << level.scene;
        EXPECT_EQ(grade(0), "F") << level.scene;
        EXPECT_EQ(grade(-0.5f), "F") << level.scene;
    }
}

// Level_1 has the limits 3 and 33, and 31 falls between them.
TEST(GradeCriteria, AClearOfLevel1WithThirtyOneSecondsIsB) {
    EXPECT_EQ(GradeOfScene(31, "Level_1", GradeCriteriaTable()), "B");
}

TEST(GradeCriteria, ASceneWithoutLevelNumberUsesItsNamedEntryOrGradesF) {
    const std::vector<GradeCriterion> criteria = GradeCriteriaTable();
    Log::Reset();
    EXPECT_EQ(GradeOfScene(11, "Prototype1", criteria), "A");
    EXPECT_TRUE(Log::Lines().empty());

    // Level_31 is one past the last entry, Level_-1 has a negative number, and the other two have
    // no number at all.
    for (const char* scene : {"Page_Options", "Level_31", "Level_-1", "Arena"}) {
        Log::Reset();
        EXPECT_EQ(CriterionOfScene(scene, criteria), nullptr) << scene;
        EXPECT_EQ(GradeOfScene(50, scene, criteria), "F") << scene;
        // back() needs at least one line, hence ASSERT.
        ASSERT_FALSE(Log::Lines().empty()) << scene;
        EXPECT_NE(Log::Lines().back().find(scene), std::string::npos);
    }
}

TEST(StartingTimes, EveryLevelAndTheSurvivalScore) {
    const std::map<std::string, float, std::less<>> expected = {
        {"SurvivalMode_0", 10}, {"Level_1", 30},  {"Level_2", 15},   {"Level_3", 15},
        {"Level_4", 1},         {"Level_5", 15},  {"Level_6", 15},   {"Level_7", 15},
        {"Level_8", 5},         {"Level_9", 15},  {"Level_10", 15},  {"Level_11", 15},
        {"Level_12", 15},       {"Level_13", 30}, {"Level_14", 120}, {"Level_15", 60},
        {"Level_16", 60},       {"Level_17", 60}, {"Level_18", 15},  {"Level_19", 60},
        {"Level_20", 60},       {"Level_21", 45}, {"Level_22", 45},  {"Level_23", 20},
        {"Level_24", 15},       {"Level_25", 11}, {"Level_26", 30},  {"Level_27", 15},
        {"Level_28", 30},       {"Level_29", 3},  {"Level_30", 15},  {"Prototype1", 15},
    };
    // Comparing whole maps also catches a scene that is extra or missing, not just a wrong time.
    EXPECT_EQ(TimeLimitsOfScenes(), expected);
}

}  // namespace
}  // namespace deflect
