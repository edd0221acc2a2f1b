// The settings database as any bytes a failing disk or a curious player leaves: the store opens
// every time, setting aside what it cannot read, and every value it then gives is one that
// opened with its key.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/log/log.h"
#include "platform/sqlite_settings/sqlite_settings_store.h"
#include "tests/fuzz/fuzz_check.h"

namespace {
constexpr char kCorpusKey[] = "deflect-fuzz-settings-key-012345";
static_assert(sizeof kCorpusKey - 1 == 32);
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    static const fs::path folder =
        fs::temp_directory_path() / ("deflect-fuzz-settings-" + std::to_string(getpid()));
    // A fixed key, the one the corpus's databases were sealed with, so their values open.
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder / "settings.key", std::ios::binary) << kCorpusKey;
    fs::permissions(folder / "settings.key", fs::perms::owner_read | fs::perms::owner_write);
    std::ofstream(folder / "settings.sqlite3", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    deflect::Log::Reset();
    try {
        deflect::SqliteSettingsStore store(folder);
        for (const deflect::StoredSetting& setting : store.List())
            FUZZ_CHECK(store.HasKey(setting.key));
        store.SetInt("after", 1);
        FUZZ_CHECK(store.GetInt("after") == 1);
    } catch (const std::runtime_error& error) {
        // Only what setting aside cannot mend may stop the store: here, a newer format.
        FUZZ_CHECK(std::string(error.what()).find("format version") != std::string::npos);
    }
    return 0;
}
