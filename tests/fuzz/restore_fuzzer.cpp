// What a cloud restore brings back: four saved games of text that anything may have written.
// The numbers are read strictly, the done panel's summary is made from any of it, and the
// stage select reads the restored record.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "game/front_end/restore_summary.h"
#include "game/front_end/restored_number.h"
#include "game/front_end/stage_select_grades.h"
#include "platform/culture/culture.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

// A restored text or, half the time, nothing back yet.
std::optional<std::string> Text(FuzzedDataProvider& input) {
    if (input.ConsumeBool()) return std::nullopt;
    return input.ConsumeRandomLengthString(4096);
}

std::optional<int32_t> Number(FuzzedDataProvider& input) {
    const std::optional<std::string> text = Text(input);
    if (!text) return std::nullopt;
    const std::optional<int32_t> number = deflect::ParseRestoredNumber(*text);
    if (number) FUZZ_CHECK(deflect::ParseRestoredNumber(std::to_string(*number)) == number);
    return number;
}

deflect::ProgressValues Values(FuzzedDataProvider& input) {
    deflect::ProgressValues values;
    values.saveData = Text(input);
    values.bestSurvivalModeScore = Number(input);
    values.playLogs = Text(input);
    values.theNumberOfPlayLogs = Number(input);
    return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const deflect::ProgressValues replaced = Values(input);
    const deflect::ProgressValues restored = Values(input);
    const std::string summary =
        deflect::RestoreSummary(replaced, restored, 30, deflect::CultureNamed("en-US"));
    FUZZ_CHECK(!summary.empty());
    if (restored.saveData) deflect::StageSelectGrades(*restored.saveData, 30);
    return 0;
}
