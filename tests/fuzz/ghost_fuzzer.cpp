// A level's ghost file as any bytes a failing disk or a curious player leaves: the reader says
// what is wrong rather than failing, holds no more steps than it allows, and a ghost it reads
// writes back to the same ghost.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/rules/ghost_record.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const deflect::GhostReading reading = deflect::ReadGhostText(text);
    if (!reading.record) {
        FUZZ_CHECK(!reading.problem.empty());
        return 0;
    }
    FUZZ_CHECK(reading.record->steps.size() <= deflect::kMostGhostSteps);
    const deflect::GhostReading again = deflect::ReadGhostText(deflect::GhostText(*reading.record));
    FUZZ_CHECK(again.record == reading.record);
    return 0;
}
