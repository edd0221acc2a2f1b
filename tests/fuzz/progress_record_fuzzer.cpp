// The level progress record ("SaveData") as any stored or restored text: reading a slot, the
// stage select's grades and merging a clear never crash; a merge that changes the record leaves
// one with every level's slot, read alike by both readers, and the new grade in its slot.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "game/front_end/stage_select_grades.h"
#include "game/rules/progress_record.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

constexpr int32_t kStages = 30;
const char* const kGrades[] = {"A", "B", "C", "F"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const int32_t level = input.ConsumeIntegralInRange<int32_t>(-2, kStages + 2);
    const std::string grade = input.PickValueInArray(kGrades);
    const bool stored = input.ConsumeBool();
    const std::string record = input.ConsumeRemainingBytesAsString();

    for (int32_t k = -1; k <= kStages + 1; ++k) deflect::SlotGrade(record, k);
    const std::vector<std::string> grades = deflect::StageSelectGrades(record, kStages);
    FUZZ_CHECK(grades.size() == static_cast<size_t>(kStages) + 1);

    if (level < 1 || level > kStages) return 0;
    const std::optional<std::string> before = stored ? std::optional(record) : std::nullopt;
    const std::string merged = deflect::MergeGrade(before, level, grade, kStages, "stamp");
    if (before && merged == *before) return 0;
    // Rebuilt: the stamp, then every level's slot in order, each with a grade.
    const std::vector<std::string> after = deflect::StageSelectGrades(merged, kStages);
    for (int32_t k = 1; k <= kStages; ++k) {
        FUZZ_CHECK(deflect::SlotGrade(merged, k).has_value());
        FUZZ_CHECK(after[k] == *deflect::SlotGrade(merged, k));
    }
    FUZZ_CHECK(after[level] == grade);
    return 0;
}
