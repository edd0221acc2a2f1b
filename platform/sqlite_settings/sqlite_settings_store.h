#pragma once
// The game's settings store: one SQLite file and one key file in the data folder. Key names are
// hidden behind a keyed hash and values are sealed, so the database shows neither in the clear.
// Everything is decrypted once at open; reads come from memory, writes go through to disk.
// A database that is damaged, or that no value of opens with the key file, is set aside at open
// (with one log line) and the store starts afresh, keeping what can still be read of it.

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/settings/settings_store.h"
#include "platform/sqlite_settings/setting_cipher.h"
#include "platform/sqlite_settings/settings_database.h"

namespace deflect {

class SqliteSettingsStore : public SettingsStore {
public:
    static constexpr std::string_view kDatabaseFileName = "settings.sqlite3";
    static constexpr std::string_view kKeyFileName = "settings.key";

    // Creates the folder, key file and database as needed. Throws std::runtime_error naming
    // the file when the key file or database cannot be used, for a reason that setting it
    // aside would not mend (no access, a newer format, a locked file).
    explicit SqliteSettingsStore(const std::filesystem::path& folder);

    void SetString(std::string_view key, std::string_view value) override;
    void SetInt(std::string_view key, int32_t value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetBool(std::string_view key, bool value) override;

    std::string GetString(std::string_view key, std::string_view fallback = "") override;
    int32_t GetInt(std::string_view key, int32_t fallback = 0) override;
    float GetFloat(std::string_view key, float fallback = 0.0f) override;
    bool GetBool(std::string_view key, bool fallback = false) override;

    bool HasKey(std::string_view key) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

    std::vector<StoredSetting> List() override;
    // The kinds stored under the key whose value cannot be opened (damaged, or sealed under
    // another key): they make the key present, yet read as the default.
    std::vector<SettingKind> UnopenableKinds(std::string_view key) const;

    // Writes (or transactions) that could not be saved to disk since the store opened.
    int FailedSaves() const { return failedSaves_; }

    void BeginTransaction() override;
    void EndTransaction(bool keep) override;

    // The one write path: stores the text as given. The typed setters format their value and
    // call this; tests use it to plant texts that do not parse.
    void WriteText(std::string_view key, SettingKind kind, std::string_view text);

private:
    struct Slot {
        bool stored = false;
        std::optional<std::string> text;  // empty when the stored value would not decrypt
        bool reported = false;
    };
    using Slots = std::array<Slot, 4>;

    void OpenDatabase(const std::filesystem::path& file);
    void KeepWhatReads(const std::filesystem::path& file, std::string_view damage);
    // Closes the database, moves it aside and opens a fresh one in its place.
    std::filesystem::path SetAsideDatabase(const std::filesystem::path& file);
    // Fills the cache; returns how many rows belong to a readable key.
    int Load(const std::vector<SettingRow>& rows);
    // `what` names the change in the log line written when it cannot be saved.
    void Store(SettingChange change, std::string_view what);
    void Flush(const std::vector<SettingChange>& changes, std::string_view what);
    const std::string* StoredText(std::string_view key, SettingKind kind);
    template <typename Value, typename Parse>
    Value ReadParsed(std::string_view key, SettingKind kind, Value fallback, Parse parse);
    void ReportOnce(std::string_view key, SettingKind kind, std::string_view problem);

    SettingCipher cipher_;
    std::optional<SettingsDatabase> database_;
    std::map<std::string, Slots, std::less<>> cache_;
    int transactionDepth_ = 0;
    std::vector<SettingChange> held_;  // the open transaction's changes, in order
    int failedSaves_ = 0;
};

}  // namespace deflect
