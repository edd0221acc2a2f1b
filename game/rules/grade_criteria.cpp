#include "game/rules/grade_criteria.h"

#include <fmt/format.h>

#include "game/rules/level_number.h"
#include "platform/log/log.h"

namespace deflect {

std::vector<GradeCriterion> GradeCriteriaTable() {
    return {
        {"Prototype1", 4, 11}, {"Level_1", 3, 33},   {"Level_2", 3, 15},   {"Level_3", 3, 15},
        {"Level_4", 2, 17},    {"Level_5", 2, 10},   {"Level_6", 2, 12},   {"Level_7", 3, 18},
        {"Level_8", 2, 17},    {"Level_9", 3, 24},   {"Level_10", 2, 22},  {"Level_11", 3, 11},
        {"Level_12", 2, 12},   {"Level_13", 15, 26}, {"Level_14", 68, 84}, {"Level_15", 45, 62},
        {"Level_16", 27, 40},  {"Level_17", 46, 60}, {"Level_18", 10, 30}, {"Level_19", 35, 56},
        {"Level_20", 25, 48},  {"Level_21", 8, 41},  {"Level_22", 6, 23},  {"Level_23", 17, 34},
        {"Level_24", 2, 9},    {"Level_25", 3, 7},   {"Level_26", 14, 19}, {"Level_27", 7, 35},
        {"Level_28", 35, 53},  {"Level_29", 4, 7},   {"Level_30", 8, 11},
    };
}

std::string GradeOf(float timeLeft, const GradeCriterion& criterion) {
    if (timeLeft >= criterion.aFrom) return "A";
    if (timeLeft >= criterion.bFrom) return "B";
    if (timeLeft > 0) return "C";
    return "F";
}

const GradeCriterion* CriterionOfScene(std::string_view sceneName,
                                       const std::vector<GradeCriterion>& criteria) {
    if (const std::optional<int> number = LevelNumber(sceneName)) {
        if (*number >= 0 && static_cast<size_t>(*number) < criteria.size())
            return &criteria[static_cast<size_t>(*number)];
    }
    for (const GradeCriterion& criterion : criteria)
        if (criterion.sceneName == sceneName) return &criterion;
    Log::Write(fmt::format("no grade criteria for scene '{}': it needs a level number after '_'",
                           sceneName));
    return nullptr;
}

std::string GradeOfScene(float timeLeft, std::string_view sceneName,
                         const std::vector<GradeCriterion>& criteria) {
    const GradeCriterion* criterion = CriterionOfScene(sceneName, criteria);
    return criterion ? GradeOf(timeLeft, *criterion) : "F";
}

}  // namespace deflect
