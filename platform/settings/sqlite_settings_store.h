#pragma once
// The game's settings store: one SQLite file and one key file in the data folder. Key names are
// hidden behind a keyed hash and values are sealed, so the database shows neither in the clear.
// Everything is decrypted once at open; reads come from memory, writes go through to disk.

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/settings/setting_cipher.h"
#include "platform/settings/settings_database.h"
#include "platform/settings_store.h"

namespace deflect {

class SqliteSettingsStore : public SettingsStore {
public:
    static constexpr std::string_view kDatabaseFileName = "settings.sqlite3";
    static constexpr std::string_view kKeyFileName = "settings.key";

    // Creates the folder, key file and database as needed. Throws std::runtime_error naming
    // the file when the key file or database cannot be used.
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

    void Load();
    const std::string* StoredText(std::string_view key, SettingKind kind);
    template <typename Value, typename Parse>
    Value ReadParsed(std::string_view key, SettingKind kind, Value fallback, Parse parse);
    void ReportOnce(std::string_view key, SettingKind kind, std::string_view problem);

    SettingCipher cipher_;
    SettingsDatabase database_;
    std::map<std::string, Slots, std::less<>> cache_;
};

}  // namespace deflect
