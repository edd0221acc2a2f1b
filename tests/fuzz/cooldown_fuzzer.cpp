// The reward-ad cooldown as any stored text: culture-free, as it is stored now, and in every
// culture the game knows, as earlier builds stored it. Each parse takes only what its writer
// writes, so a time it reads writes back to a text that reads as the same time.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/culture/culture.h"
#include "platform/culture/culture_date_time.h"
#include "platform/culture/local_clock.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto time = deflect::LocalClock::ParseIso(text))
        FUZZ_CHECK(deflect::LocalClock::ParseIso(deflect::LocalClock::FormatIso(*time)) == time);
    for (const char* name : {"en-US", "en-GB", "ko-KR", "ja-JP", "de-DE", "fr-FR", "fi-FI", ""}) {
        const deflect::Culture& culture = deflect::CultureNamed(name);
        const auto time = deflect::ParseGeneralDateTime(text, culture);
        if (!time) continue;
        FUZZ_CHECK(deflect::ParseGeneralDateTime(deflect::FormatGeneralDateTime(*time, culture),
                                                 culture) == time);
    }
    return 0;
}
