// The configuration takes any text: TOML it cannot use is an error naming the file, never a crash.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/config/config.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const deflect::Config config = deflect::ParseConfig(text, "fuzz.toml");
        FUZZ_CHECK(config.platform == "desktop" || config.platform == "android");
    } catch (const deflect::ConfigError& error) {
        FUZZ_CHECK(std::string(error.what()).find("fuzz.toml") != std::string::npos);
    }
    return 0;
}
