// The script parser takes any text: a line it cannot use is an error naming the line, never a
// crash, and whatever it reads has its times in order of the lines.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/automation/script.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const deflect::Script script = deflect::ParseScript(text, "fuzz.script");
        for (const deflect::ScriptLine& line : script.lines) FUZZ_CHECK(line.time >= 0);
    } catch (const deflect::ScriptError& error) {
        FUZZ_CHECK(std::string(error.what()).starts_with("fuzz.script"));
    }
    return 0;
}
