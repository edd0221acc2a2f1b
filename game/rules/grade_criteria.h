#pragma once
// The grade of a cleared level by the seconds left: A from the level's A threshold, B from its
// B threshold, C for any time left, F for none.

#include <string>
#include <string_view>
#include <vector>

namespace deflect {

struct GradeCriterion {
    std::string sceneName;
    float bFrom = 0;
    float aFrom = 0;
};

// Entry k belongs to Level_k; entry 0 to the prototype scene.
std::vector<GradeCriterion> GradeCriteriaTable();

// The comparisons are on the float as it is; the time left is not made whole first.
std::string GradeOf(float timeLeft, const GradeCriterion& criterion);

// The criterion of a scene: entry n for a scene numbered n, otherwise the entry carrying the
// scene's own name; null (with a log line) when there is neither.
const GradeCriterion* CriterionOfScene(std::string_view sceneName,
                                       const std::vector<GradeCriterion>& criteria);

// The grade of a clear in that scene; "F" when the scene has no criterion.
std::string GradeOfScene(float timeLeft, std::string_view sceneName,
                         const std::vector<GradeCriterion>& criteria);

}  // namespace deflect
