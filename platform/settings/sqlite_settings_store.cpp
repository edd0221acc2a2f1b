/*
 * Settings live in a map that the constructor fills from the database; reads are answered from the
 * map, while writes and deletes go to the database first and then to the map. Each key owns four
 * slots, indexed by the value of SettingKind. The typed setters turn their value into text and
 * share WriteText; the int, float and bool getters parse that text back and give the caller's
 * default when it is absent, undecryptable or malformed.
 */
#include "platform/settings/sqlite_settings_store.h"

#include <sodium.h>

#include <stdexcept>

#include <fmt/format.h>

#include "platform/log.h"
#include "platform/settings/key_file.h"
#include "platform/settings/setting_text.h"
#include "platform/trace.h"

namespace deflect {
namespace {

// Must equal the number of SettingKind enumerators and the size of Slots: loops index slots up to
// it, and Load uses it to reject a row's kind.
constexpr int kKindCount = 4;

std::size_t Index(SettingKind kind) {
    return static_cast<std::size_t>(kind);
}

// Called from the first member initialiser, so libsodium is ready and the folder exists before the
// key file is opened and, as cipher_ is declared ahead of database_, before the database is too.
// sodium_init gives 1 when already initialised, so only a negative result is a failure.
const std::filesystem::path& ReadyFolder(const std::filesystem::path& folder) {
    if (sodium_init() < 0) throw std::runtime_error("settings: libsodium failed to initialise");
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace

SqliteSettingsStore::SqliteSettingsStore(const std::filesystem::path& folder)
    : cipher_(LoadOrCreateKeyFile(ReadyFolder(folder) / kKeyFileName)),
      database_(folder / kDatabaseFileName) {
    Load();
}

void SqliteSettingsStore::SetString(std::string_view key, std::string_view value) {
    WriteText(key, SettingKind::String, value);
}

void SqliteSettingsStore::SetInt(std::string_view key, int32_t value) {
    WriteText(key, SettingKind::Int, IntText(value));
}

void SqliteSettingsStore::SetFloat(std::string_view key, float value) {
    WriteText(key, SettingKind::Float, FloatText(value));
}

void SqliteSettingsStore::SetBool(std::string_view key, bool value) {
    WriteText(key, SettingKind::Bool, BoolText(value));
}

std::string SqliteSettingsStore::GetString(std::string_view key, std::string_view fallback) {
    const std::string* text = StoredText(key, SettingKind::String);
    return text == nullptr ? std::string(fallback) : *text;
}

int32_t SqliteSettingsStore::GetInt(std::string_view key, int32_t fallback) {
    return ReadParsed(key, SettingKind::Int, fallback, ParseIntText);
}

float SqliteSettingsStore::GetFloat(std::string_view key, float fallback) {
    return ReadParsed(key, SettingKind::Float, fallback, ParseFloatText);
}

bool SqliteSettingsStore::GetBool(std::string_view key, bool fallback) {
    return ReadParsed(key, SettingKind::Bool, fallback, ParseBoolText);
}

bool SqliteSettingsStore::HasKey(std::string_view key) {
    auto found = cache_.find(key);
    if (found == cache_.end()) return false;
    for (const Slot& slot : found->second) {
        if (slot.stored) return true;
    }
    return false;
}

// A failed disk write is logged, not thrown: the game carries on with the change for this run.
void SqliteSettingsStore::DeleteKey(std::string_view key) {
    try {
        database_.DeleteKey(cipher_.KeyHash(key));
    } catch (const std::runtime_error& error) {
        Log::Write(fmt::format("settings: could not delete '{}': {}", key, error.what()));
    }
    // Runs even after a failed disk delete; rows still on disk are then loaded again at the next
    // start.
    auto found = cache_.find(key);
    if (found != cache_.end()) cache_.erase(found);
}

void SqliteSettingsStore::DeleteAll() {
    try {
        database_.DeleteAll();
    } catch (const std::runtime_error& error) {
        Log::Write(fmt::format("settings: could not delete all: {}", error.what()));
    }
    cache_.clear();
}

std::vector<StoredSetting> SqliteSettingsStore::List() {
    std::vector<StoredSetting> settings;
    // The map's key order and the inner loop give the sorting: a key with an int and a bool yields
    // two entries, the int first.
    for (const auto& [name, slots] : cache_) {
        for (int kind = 0; kind < kKindCount; ++kind) {
            const Slot& slot = slots[kind];
            if (slot.stored && slot.text) {
                settings.push_back(StoredSetting{name, static_cast<SettingKind>(kind), *slot.text});
            }
        }
    }
    return settings;
}

std::vector<SettingKind> SqliteSettingsStore::UnopenableKinds(std::string_view key) const {
    std::vector<SettingKind> kinds;
    auto found = cache_.find(key);
    if (found == cache_.end()) return kinds;
    for (int kind = 0; kind < kKindCount; ++kind) {
        const Slot& slot = found->second[kind];
        if (slot.stored && !slot.text) kinds.push_back(static_cast<SettingKind>(kind));
    }
    return kinds;
}

void SqliteSettingsStore::WriteText(std::string_view key, SettingKind kind, std::string_view text) {
    Trace::Emit("setting", {{"key", std::string(key)},
                            {"kind", std::string(SettingKindName(kind))},
                            {"value", IsSecretSettingKey(key) ? "(secret)" : std::string(text)}});
    // The hash cannot be turned back into a name, so the sealed name is stored beside it for Load
    // to recover the key.
    SettingRow row{cipher_.KeyHash(key), static_cast<int>(kind), cipher_.SealName(key),
                   cipher_.SealValue(key, kind, text)};
    try {
        database_.Put(row);
    } catch (const std::runtime_error& error) {
        Log::Write(fmt::format("settings: could not save {} '{}': {}", SettingKindName(kind), key,
                               error.what()));
    }
    auto found = cache_.find(key);
    if (found == cache_.end()) found = cache_.emplace(std::string(key), Slots{}).first;
    // Replacing the whole slot also clears its reported flag, so a bad text written later is
    // logged anew; the key's other kinds stay as they are.
    found->second[Index(kind)] = Slot{true, std::string(text), false};
}

// A row is trusted only when its sealed name opens and hashes back to the row's key hash;
// anything else (another master key, a damaged or edited file) is left on disk untouched.
void SqliteSettingsStore::Load() {
    int unreadable = 0;
    for (const SettingRow& row : database_.ReadAll()) {
        std::optional<std::string> name = cipher_.OpenName(row.name);
        // The name must be present before it is hashed, and the kind must be 0 to 3 before it
        // indexes the slots; a row with kind 4 is counted and skipped.
        if (!name || row.kind < 0 || row.kind >= kKindCount ||
            cipher_.KeyHash(*name) != row.keyHash) {
            ++unreadable;
            continue;
        }
        SettingKind kind = static_cast<SettingKind>(row.kind);
        // A value that does not open still takes its slot, with no text, so HasKey sees it while
        // reads give the default.
        cache_[*name][Index(kind)] = Slot{true, cipher_.OpenValue(*name, kind, row.value), false};
    }
    if (unreadable > 0) {
        Log::Write(
            fmt::format("settings: {} stored value(s) in {} belong to no readable key and "
                        "are ignored",
                        unreadable, database_.File().string()));
    }
}

// The pointer leads into cache_ and holds only until that slot is rewritten or erased, so callers
// copy or parse the text at once.
const std::string* SqliteSettingsStore::StoredText(std::string_view key, SettingKind kind) {
    auto found = cache_.find(key);
    if (found == cache_.end()) return nullptr;
    const Slot& slot = found->second[Index(kind)];
    if (!slot.stored) return nullptr;
    if (!slot.text) {
        ReportOnce(key, kind, "could not be decrypted");
        return nullptr;
    }
    return &*slot.text;
}

template <typename Value, typename Parse>
Value SqliteSettingsStore::ReadParsed(std::string_view key, SettingKind kind, Value fallback,
                                      Parse parse) {
    const std::string* text = StoredText(key, kind);
    if (text == nullptr) return fallback;
    // An empty result means malformed text; it stays stored, so later reads also return the
    // fallback until the value is replaced or deleted.
    std::optional<Value> value = parse(*text);
    if (!value) {
        ReportOnce(key, kind, "does not parse");
        return fallback;
    }
    return *value;
}

// The value itself never goes into the log.
void SqliteSettingsStore::ReportOnce(std::string_view key, SettingKind kind,
                                     std::string_view problem) {
    // The lookup is not checked against end(), so the key must be in the map; both callers get
    // here only after finding it. One flag covers both problems.
    Slot& slot = cache_.find(key)->second[Index(kind)];
    if (slot.reported) return;
    slot.reported = true;
    Log::Write(fmt::format("settings: the stored {} for '{}' {}; using the default",
                           SettingKindName(kind), key, problem));
}

}  // namespace deflect
