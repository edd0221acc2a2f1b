#pragma once
// The game's persistent key-value store. A key holds up to four independent values, one per
// kind; every read takes a default and never fails.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace deflect {

enum class SettingKind { String, Int, Float, Bool };

std::string_view SettingKindName(SettingKind kind);  // "string", "int", "float", "bool"
std::optional<SettingKind> ParseSettingKind(std::string_view name);

struct StoredSetting {
    std::string key;
    SettingKind kind;
    std::string text;  // the stored text: decimal for int, round-trip text for float, 1/0 for bool
};

// A key named "Secret..." holds a secret: its value never goes to the trace.
inline bool IsSecretSettingKey(std::string_view key) {
    return key.starts_with("Secret");
}

class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void SetInt(std::string_view key, int32_t value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetBool(std::string_view key, bool value) = 0;

    virtual std::string GetString(std::string_view key, std::string_view fallback = "") = 0;
    virtual int32_t GetInt(std::string_view key, int32_t fallback = 0) = 0;
    virtual float GetFloat(std::string_view key, float fallback = 0.0f) = 0;
    virtual bool GetBool(std::string_view key, bool fallback = false) = 0;

    // True when a value of any kind is stored under the key.
    virtual bool HasKey(std::string_view key) = 0;
    // Removes every kind stored under the key.
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;

    // Every stored value that can be decrypted, ordered by key then kind.
    virtual std::vector<StoredSetting> List() = 0;

    // The writes of one event (a clear, a death, a reward) reach the disk together or not at
    // all: from Begin to the outermost End they are held, and End stores them in one go, or
    // drops them when `keep` is false (the event was cut short). Reads see every write at once.
    // Nested pairs join the outer one. SettingsTransaction pairs them.
    virtual void BeginTransaction() = 0;
    virtual void EndTransaction(bool keep) = 0;
};

}  // namespace deflect
