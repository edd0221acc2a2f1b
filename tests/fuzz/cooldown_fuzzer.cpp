// The reward-ad cooldown as any stored text, in every culture the game knows: the parse takes
// only what the writer writes, so a time it reads writes back to the same text.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/culture/culture.h"
#include "platform/culture/culture_date_time.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const char* name : {"en-US", "en-GB", "ko-KR", "ja-JP", "de-DE", "fr-FR", "fi-FI", ""}) {
        const deflect::Culture& culture = deflect::CultureNamed(name);
        const auto time = deflect::ParseGeneralDateTime(text, culture);
        if (!time) continue;
        FUZZ_CHECK(deflect::ParseGeneralDateTime(deflect::FormatGeneralDateTime(*time, culture),
                                                 culture) == time);
    }
    return 0;
}
