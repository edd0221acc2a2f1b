// The skipped-level record ("SkippedLevels") as any stored text: the stage select reads only
// levels that exist and opens only the entrances after them, and a new skip appends cleanly.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "game/front_end/skipped_level_entrances.h"
#include "game/services/skipped_levels.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr int32_t kStages = 30;
    FuzzedDataProvider input(data, size);
    const int level = input.ConsumeIntegralInRange<int>(1, kStages);
    const std::string record = input.ConsumeRemainingBytesAsString();

    for (int32_t skipped : deflect::SkippedLevelNumbers(record, kStages))
        FUZZ_CHECK(skipped >= 1 && skipped <= kStages);
    for (int32_t entrance : deflect::EntrancesOpenedBySkips(record, kStages))
        FUZZ_CHECK(entrance >= 2 && entrance <= kStages);

    const std::string appended = deflect::AppendSkippedLevel(record, level);
    FUZZ_CHECK(appended.ends_with(std::to_string(level)));
    FUZZ_CHECK(appended.front() != '_' || record.starts_with("_"));
    const std::vector<int32_t> numbers = deflect::SkippedLevelNumbers(appended, kStages);
    FUZZ_CHECK(!numbers.empty() && numbers.back() == level);
    return 0;
}
