/*
 * Reads grades out of the progress record, one slot a level.
 */
#include "game/front_end/stage_select_grades.h"

#include "game/rules/progress_record.h"

namespace deflect {

std::vector<std::string> StageSelectGrades(std::string_view record, int32_t stages) {
    // One entry more than there are levels, so a level number is its own index; index 0 exists
    // even for zero stages.
    std::vector<std::string> grades(static_cast<size_t>(stages > 0 ? stages + 1 : 1));
    for (int32_t k = 1; k <= stages; ++k)
        grades[static_cast<size_t>(k)] = SlotGrade(record, k).value_or("F");
    return grades;
}

bool OpensNextLevel(std::string_view grade) {
    return grade == "A" || grade == "B" || grade == "C";
}

}  // namespace deflect
