/*
 * Turns the time left in a scene into a letter in two steps: find the scene's criterion, then
 * compare the time with its thresholds. The table is copied from the level content, and its order
 * matters because a scene's number is used as an index into it.
 */
#include "game/rules/grade_criteria.h"

#include <fmt/format.h>

#include "content/levels.h"
#include "game/rules/level_number.h"
#include "platform/log/log.h"

namespace deflect {

std::vector<GradeCriterion> GradeCriteriaTable() {
    std::vector<GradeCriterion> criteria;
    for (const content::GradeThresholds& level : content::GradeThresholdsOfLevels())
        criteria.push_back({std::string(level.scene), level.bFrom, level.aFrom});
    return criteria;
}

std::string GradeOf(float timeLeft, const GradeCriterion& criterion) {
    // Highest threshold first: with B from 10 and A from 20, 20 gives A, 15 gives B, 0.5 gives C
    // and 0 gives F.
    if (timeLeft >= criterion.aFrom) return "A";
    if (timeLeft >= criterion.bFrom) return "B";
    if (timeLeft > 0) return "C";
    return "F";
}

// The pointer returned leads into criteria, so it holds only while that vector lives unchanged.
const GradeCriterion* CriterionOfScene(std::string_view sceneName,
                                       const std::vector<GradeCriterion>& criteria) {
    if (const std::optional<int> number = LevelNumber(sceneName)) {
        // The sign is tested before the cast, which would turn a negative number into a huge
        // index. A number past the table falls through to the search by name.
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
