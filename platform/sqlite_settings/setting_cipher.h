#pragma once
// The settings store's crypto. Key names are stored as keyed hashes (for lookup) and as sealed
// boxes (so the store can list them); values are sealed under a key bound to the setting's name
// and kind, so a sealed value moved onto another row no longer opens.

#include <optional>
#include <string>
#include <string_view>

#include "platform/settings/settings_store.h"
#include "platform/sqlite_settings/bytes.h"
#include "platform/sqlite_settings/key_file.h"

namespace deflect {

class SettingCipher {
public:
    // Derives the working subkeys and wipes the master key it was given.
    explicit SettingCipher(SecretKey master);
    ~SettingCipher();
    SettingCipher(const SettingCipher&) = delete;
    SettingCipher& operator=(const SettingCipher&) = delete;

    Bytes KeyHash(std::string_view name) const;

    Bytes SealName(std::string_view name) const;
    std::optional<std::string> OpenName(const Bytes& sealed) const;

    Bytes SealValue(std::string_view name, SettingKind kind, std::string_view text) const;
    std::optional<std::string> OpenValue(std::string_view name, SettingKind kind,
                                         const Bytes& sealed) const;

private:
    SecretKey ValueKey(std::string_view name, SettingKind kind) const;

    SecretKey hashKey_{};
    SecretKey nameKey_{};
    SecretKey valueRootKey_{};
};

}  // namespace deflect
