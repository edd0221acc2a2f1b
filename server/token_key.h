#pragma once
// Players prove who they are with a random token given at their first sign-in. The database
// keeps only a hash of it keyed with this server key, so a copy of the database alone cannot
// sign anyone in. Every server over one database needs the same key file.

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/sqlite_settings/key_file.h"

namespace deflect::server {

class TokenKey {
public:
    // Creates the key file (mode 0600) unless it exists; never overwrites one.
    static void Create(const std::filesystem::path& file);
    // Throws std::runtime_error naming the file when it is missing, unreadable, of the wrong
    // size, or readable by anyone but its owner.
    static TokenKey Load(const std::filesystem::path& file);
    explicit TokenKey(const SecretKey& key) : key_(key) {}

    // A fresh token: 32 random bytes in URL-safe base64, 43 characters.
    static std::string NewToken();
    // The keyed hash of a token, 32 bytes, as stored.
    std::string Hash(std::string_view token) const;

private:
    SecretKey key_;
};

}  // namespace deflect::server
