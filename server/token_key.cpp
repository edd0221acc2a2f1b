/*
 * Draws random sign-in tokens and turns a token into the keyed hash that is stored for it. Create
 * and Load start libsodium before they touch the key file; NewToken and Hash do not, so a key is
 * loaded first.
 */
#include "server/token_key.h"

#include <sodium.h>
#include <sys/stat.h>

#include <stdexcept>

#include <fmt/format.h>

namespace deflect::server {
namespace {

constexpr size_t kTokenBytes = 32;
constexpr size_t kHashBytes = 32;

void InitSodium() {
    // A repeated start returns 1, so only a negative result is a failure.
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
}

}  // namespace

void TokenKey::Create(const std::filesystem::path& file) {
    InitSodium();
    LoadOrCreateKeyFile(file);
}

TokenKey TokenKey::Load(const std::filesystem::path& file) {
    InitSodium();
    struct stat info {};
    // Checked first because LoadOrCreateKeyFile would make a new key here, and no stored hash
    // would match it.
    if (::stat(file.c_str(), &info) != 0)
        throw std::runtime_error(
            fmt::format("token key file {}: missing (make one with: deflect-server make-key {})",
                        file.string(), file.string()));
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        throw std::runtime_error(fmt::format(
            "token key file {}: readable by others than its owner (chmod 600 it)", file.string()));
    return TokenKey(LoadOrCreateKeyFile(file));
}

std::string TokenKey::NewToken() {
    unsigned char bytes[kTokenBytes];
    randombytes_buf(bytes, sizeof bytes);
    // The length counts the closing NUL: 43 characters and 1 make 44.
    char text[sodium_base64_ENCODED_LEN(kTokenBytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING)];
    sodium_bin2base64(text, sizeof text, bytes, sizeof bytes,
                      sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    // Unlike a plain memset, this wipe is not optimized away.
    sodium_memzero(bytes, sizeof bytes);
    return text;
}

std::string TokenKey::Hash(std::string_view token) const {
    // No salt goes in, so one token under one key gives the same hash each time.
    std::string hash(kHashBytes, '\0');
    crypto_generichash(reinterpret_cast<unsigned char*>(hash.data()), hash.size(),
                       reinterpret_cast<const unsigned char*>(token.data()), token.size(),
                       key_.data(), key_.size());
    return hash;
}

}  // namespace deflect::server
