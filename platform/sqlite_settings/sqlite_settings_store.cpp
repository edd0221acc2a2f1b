/*
 * Keeps settings in an encrypted database and serves reads from cache_, which is filled once when
 * the store is constructed. Each name has one slot per kind, and values of all kinds are held as
 * text that the typed getters parse. A write goes through Store, which either holds it for the
 * open transaction or flushes it to the database, and then updates the cache even if the save
 * failed. Construction needs the key first, then the database, because rows can only be loaded
 * through the cipher.
 */
#include "platform/sqlite_settings/sqlite_settings_store.h"

#include <sodium.h>

#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "platform/files/set_aside.h"
#include "platform/log/log.h"
#include "platform/log/trace.h"
#include "platform/settings/setting_text.h"
#include "platform/sqlite_settings/key_file.h"

namespace deflect {
namespace {

// Kinds are taken to be numbered 0 to 3. Load skips a row with any other number, and the loops
// over slots stop here.
constexpr int kKindCount = 4;

std::size_t Index(SettingKind kind) {
    return static_cast<std::size_t>(kind);
}

// Returns its argument so that it can run inside the constructor's initialiser list: libsodium is
// ready and the folder exists before LoadKey looks for the key file.
const std::filesystem::path& ReadyFolder(const std::filesystem::path& folder) {
    if (sodium_init() < 0) throw std::runtime_error("settings: libsodium failed to initialise");
    std::filesystem::create_directories(folder);
    return folder;
}

// No key can be taken from a key file of the wrong size. It is set aside rather than replaced
// in place, in case it is the only copy of something.
SecretKey LoadKey(const std::filesystem::path& file) {
    // Only a wrong size is handled here; a key file that cannot be read or created makes
    // construction fail. After the move the path is free, so the second call makes a new key. Rows
    // sealed under the lost key then fail in Load, and OpenDatabase deals with them.
    try {
        return LoadOrCreateKeyFile(file);
    } catch (const KeyFileSizeError& error) {
        const std::filesystem::path aside = SetAside(file, SetAsideStamp());
        Log::Write(fmt::format("settings: {}; moved it to {} and made a new key", error.what(),
                               aside.string()));
        return LoadOrCreateKeyFile(file);
    }
}

}  // namespace

SqliteSettingsStore::SqliteSettingsStore(const std::filesystem::path& folder)
    : cipher_(LoadKey(ReadyFolder(folder) / kKeyFileName)) {
    OpenDatabase(folder / kDatabaseFileName);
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
    // Slots are separate per kind: after SetInt on a name that has no string, GetString still
    // returns the fallback. A stored empty string is returned as it is, not replaced by the
    // fallback.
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

// True for a value of any kind, even one that could not be decrypted, so a getter may still return
// its fallback for a key reported here.
bool SqliteSettingsStore::HasKey(std::string_view key) {
    auto found = cache_.find(key);
    if (found == cache_.end()) return false;
    for (const Slot& slot : found->second) {
        if (slot.stored) return true;
    }
    return false;
}

void SqliteSettingsStore::DeleteKey(std::string_view key) {
    // The hash covers the name alone, so this one change removes the rows of every kind stored
    // under it.
    Store({SettingChange::Kind::DeleteKey, SettingRow{cipher_.KeyHash(key), 0, {}, {}}},
          fmt::format("the deletion of '{}'", key));
    auto found = cache_.find(key);
    if (found != cache_.end()) cache_.erase(found);
}

void SqliteSettingsStore::DeleteAll() {
    Store({SettingChange::Kind::DeleteAll, {}}, "the deletion of everything");
    cache_.clear();
}

std::vector<StoredSetting> SqliteSettingsStore::List() {
    std::vector<StoredSetting> settings;
    for (const auto& [name, slots] : cache_) {
        for (int kind = 0; kind < kKindCount; ++kind) {
            const Slot& slot = slots[kind];
            // Values that did not decrypt have no text to show and are left out; UnopenableKinds
            // reports those.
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
    Store({SettingChange::Kind::Put,
           SettingRow{cipher_.KeyHash(key), static_cast<int>(kind), cipher_.SealName(key),
                      cipher_.SealValue(key, kind, text)}},
          fmt::format("{} '{}'", SettingKindName(kind), key));
    auto found = cache_.find(key);
    if (found == cache_.end()) found = cache_.emplace(std::string(key), Slots{}).first;
    // Replaces the whole slot, so a value that could not be decrypted becomes readable again and a
    // later problem with it is logged afresh.
    found->second[Index(kind)] = Slot{true, std::string(text), false};
}

void SqliteSettingsStore::BeginTransaction() {
    ++transactionDepth_;
}

void SqliteSettingsStore::EndTransaction(bool keep) {
    // Only the outermost call acts, and only its keep counts. After two begins, the first end
    // takes the depth from 2 to 1 and returns; the second reaches 0 and flushes. An end without a
    // begin is ignored.
    if (transactionDepth_ == 0 || --transactionDepth_ > 0) return;
    // Emptying held_ before the flush means the next transaction starts with nothing left over,
    // whether these changes are saved or dropped.
    std::vector<SettingChange> changes = std::exchange(held_, {});
    if (keep) Flush(changes, fmt::format("the {} change(s) of one event", changes.size()));
}

void SqliteSettingsStore::Store(SettingChange change, std::string_view what) {
    if (transactionDepth_ > 0) {
        held_.push_back(std::move(change));
        return;
    }
    Flush({std::move(change)}, what);
}

// A failed disk write is logged, not thrown: the game carries on with the change for this run.
void SqliteSettingsStore::Flush(const std::vector<SettingChange>& changes, std::string_view what) {
    if (changes.empty()) return;
    try {
        database_->Apply(changes);
    } catch (const std::runtime_error& error) {
        // Apply makes all its changes or none, so a failed batch counts as one failed save however
        // many settings it held.
        ++failedSaves_;
        Log::Write(fmt::format("settings: could not save {}: {}", what, error.what()));
    }
}

void SqliteSettingsStore::OpenDatabase(const std::filesystem::path& file) {
    std::vector<SettingRow> rows;
    // Only damage leads to salvage. A locked file or one with a newer format throws a plain
    // runtime_error, which leaves the constructor and the file in place.
    try {
        database_.emplace(file);
        rows = database_->ReadAll();
    } catch (const DamagedDatabaseError& damage) {
        KeepWhatReads(file, damage.what());
        return;
    }
    const int readable = Load(rows);
    // With 10 rows of which 7 load, 3 are ignored and stay on disk. A new, empty database gives 0
    // here and returns before the test for no readable rows, so it is not set aside.
    const int unreadable = static_cast<int>(rows.size()) - readable;
    if (unreadable == 0) return;
    if (readable == 0) {
        // Sealed under a key that is gone: nothing in it can ever be read with this one.
        const std::filesystem::path aside = SetAsideDatabase(file);
        Log::Write(
            fmt::format("settings: none of the {} value(s) in {} opens with the key "
                        "file beside it; moved it to {} and started afresh",
                        unreadable, file.string(), aside.string()));
        return;
    }
    Log::Write(
        fmt::format("settings: {} stored value(s) in {} belong to no readable key and "
                    "are ignored",
                    unreadable, file.string()));
}

void SqliteSettingsStore::KeepWhatReads(const std::filesystem::path& file,
                                        std::string_view damage) {
    // The damaged file is moved first and salvaged from its new place, by which time a fresh
    // database is open at the old path to receive the rows.
    const std::filesystem::path aside = SetAsideDatabase(file);
    std::vector<SettingRow> salvaged = SettingsDatabase::Salvage(aside);
    std::vector<SettingChange> kept;
    for (SettingRow& row : salvaged) {
        // Loading one row at a time shows which ones pass, and also puts them in the cache. The
        // row is moved only after Load has read it.
        if (Load({row}) == 1) kept.push_back({SettingChange::Kind::Put, std::move(row)});
    }
    const std::string keeping =
        kept.empty() ? "nothing in it could be read"
                     : fmt::format("keeping the {} value(s) that could still be read", kept.size());
    Log::Write(fmt::format("settings: {}; moved it to {} and started afresh, {}", damage,
                           aside.string(), keeping));
    Flush(kept, "the values read from the damaged file");
}

std::filesystem::path SqliteSettingsStore::SetAsideDatabase(const std::filesystem::path& file) {
    // Closes the connection before the file moves, so the store does not go on using the old file
    // under its new name. The emplace below then creates an empty database at the original path.
    database_.reset();
    const std::filesystem::path aside = SetAside(file, SetAsideStamp());
    database_.emplace(file);
    return aside;
}

// A row is trusted only when its sealed name opens and hashes back to the row's key hash;
// anything else (another master key, a damaged or edited file) is left on disk untouched.
int SqliteSettingsStore::Load(const std::vector<SettingRow>& rows) {
    int readable = 0;
    for (const SettingRow& row : rows) {
        std::optional<std::string> name = cipher_.OpenName(row.name);
        // The order matters: the name must have opened before it is hashed. The range check keeps
        // a stray kind from indexing past the slots.
        if (!name || row.kind < 0 || row.kind >= kKindCount ||
            cipher_.KeyHash(*name) != row.keyHash) {
            continue;
        }
        SettingKind kind = static_cast<SettingKind>(row.kind);
        // A value that does not open still counts as a readable row; its slot is stored without
        // text, and the first read of it logs the problem.
        cache_[*name][Index(kind)] = Slot{true, cipher_.OpenValue(*name, kind, row.value), false};
        ++readable;
    }
    return readable;
}

const std::string* SqliteSettingsStore::StoredText(std::string_view key, SettingKind kind) {
    auto found = cache_.find(key);
    if (found == cache_.end()) return nullptr;
    const Slot& slot = found->second[Index(kind)];
    if (!slot.stored) return nullptr;
    if (!slot.text) {
        ReportOnce(key, kind, "could not be decrypted");
        return nullptr;
    }
    // Points into cache_, so it is good only until this setting is next written or deleted; the
    // getters copy or parse it at once.
    return &*slot.text;
}

// The fallback covers three cases: nothing stored, a value that did not decrypt, and text that
// parse rejects. StoredText has already logged the second, so only the third is reported here.
template <typename Value, typename Parse>
Value SqliteSettingsStore::ReadParsed(std::string_view key, SettingKind kind, Value fallback,
                                      Parse parse) {
    const std::string* text = StoredText(key, kind);
    if (text == nullptr) return fallback;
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
    // The lookup is not checked, so the key must be in cache_; both callers have just found its
    // slot. The flag is kept per kind, so a setting read over and over logs one line.
    Slot& slot = cache_.find(key)->second[Index(kind)];
    if (slot.reported) return;
    slot.reported = true;
    Log::Write(fmt::format("settings: the stored {} for '{}' {}; using the default",
                           SettingKindName(kind), key, problem));
}

}  // namespace deflect
