// The play log and its count as any stored or restored values: a clear puts its line first and
// keeps the old text whole, and the count grows by one from whatever number was stored.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>

#include "game/rules/play_log.h"
#include "game/rules/settings_keys.h"
#include "platform/culture/culture.h"
#include "platform/settings/setting_text.h"
#include "platform/sqlite_settings/sqlite_settings_store.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/fuzz_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace deflect;
    FuzzedDataProvider input(data, size);
    // Drawn as a finite float, so NaN and infinity are not tried.
    const float timeLeft = input.ConsumeFloatingPoint<float>();
    const std::string countText = input.ConsumeRandomLengthString(16);
    const bool logStored = input.ConsumeBool();
    // Taken last, since it uses up all the input that is left.
    const std::string log = input.ConsumeRemainingBytesAsString();

    SqliteSettingsStore& store = testing::FuzzStore();
    // The store outlives a single input, so it is emptied to make each result depend on that input
    // alone.
    store.DeleteAll();
    if (logStored) store.SetString(keys::kPlayLogs, log);
    // Written as raw text under the int kind, so the stored count need not be a number.
    store.WriteText(keys::kTheNumberOfPlayLogs, SettingKind::Int, countText);

    // A fixed time lets the line built below match the one the save wrote.
    const LocalClock::LocalTime now = *LocalClock::ParseIso("2026-07-04T18:05:09");
    SavePlayLogs(store, "Level_12", "B", timeLeft, now, CultureNamed("en-US"));
    const std::string line = PlayLogLine(now, "Level_12", "B", timeLeft, CultureNamed("en-US"));
    const std::string after = store.GetString(keys::kPlayLogs);
    FUZZ_CHECK(after == (logStored ? line + log : line));
    const int32_t stored = ParseIntText(countText).value_or(0);
    // Without a stored log the count restarts at 1, whatever countText holds. With one, 41 becomes
    // 42, text that doesn't parse counts as 0 and becomes 1, and 2147483647 stays put, as adding
    // one would overflow.
    const int32_t expected = !logStored                                      ? 1
                             : stored == std::numeric_limits<int32_t>::max() ? stored
                                                                             : stored + 1;
    FUZZ_CHECK(store.GetInt(keys::kTheNumberOfPlayLogs) == expected);
    return 0;
}
