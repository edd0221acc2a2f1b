/*
 * Turns setting names and values into bytes for the database and back. The constructor splits one
 * master key into three subkeys with separate jobs: hashing names, sealing names, and deriving a
 * further key for each pairing of name and kind. Sealing and opening go through the shared helpers
 * Seal and Open, and input that does not open yields nullopt rather than an exception.
 */
#include "platform/sqlite_settings/setting_cipher.h"

#include <sodium.h>

#include <stdexcept>

namespace deflect {
namespace {

// Changing the context or an id gives different subkeys, and rows already stored would no longer
// match or open. The extra byte holds the literal's terminator.
constexpr char kKdfContext[crypto_kdf_CONTEXTBYTES + 1] = "deflsets";
constexpr uint64_t kHashSubkeyId = 1;
constexpr uint64_t kNameSubkeyId = 2;
constexpr uint64_t kValueSubkeyId = 3;
constexpr std::size_t kKeyHashSize = 32;
constexpr std::size_t kSealOverhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;

// Hash passes a whole SecretKey as the key, so its size must lie in the range crypto_generichash
// accepts.
static_assert(kSecretKeySize >= crypto_generichash_KEYBYTES_MIN &&
              kSecretKeySize <= crypto_generichash_KEYBYTES_MAX);

SecretKey Derive(const SecretKey& master, uint64_t id) {
    SecretKey key;
    crypto_kdf_derive_from_key(key.data(), key.size(), id, kKdfContext, master.data());
    return key;
}

const unsigned char* BytesOf(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

void Hash(unsigned char* out, std::size_t outSize, std::string_view message, const SecretKey& key) {
    crypto_generichash(out, outSize, BytesOf(message), message.size(), key.data(), key.size());
}

// Layout: nonce, then the secret-box (MAC and cipher text).
Bytes Seal(const SecretKey& key, std::string_view plain) {
    Bytes sealed(kSealOverhead + plain.size());
    unsigned char* nonce = sealed.data();
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, BytesOf(plain), plain.size(), nonce,
                          key.data());
    return sealed;
}

std::optional<std::string> Open(const SecretKey& key, const Bytes& sealed) {
    // Keeps the subtraction below from wrapping round. With a 24-byte nonce and a 16-byte MAC, 39
    // bytes are refused, 40 can be a sealed empty text, and 45 hold five bytes of text.
    if (sealed.size() < kSealOverhead) return std::nullopt;
    std::string plain(sealed.size() - kSealOverhead, '\0');
    const unsigned char* nonce = sealed.data();
    const unsigned char* box = nonce + crypto_secretbox_NONCEBYTES;
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()), box,
                                   sealed.size() - crypto_secretbox_NONCEBYTES, nonce,
                                   key.data()) != 0) {
        return std::nullopt;
    }
    return plain;
}

}  // namespace

SettingCipher::SettingCipher(SecretKey master) {
    // A repeated sodium_init returns 1, so only a negative result is a failure.
    if (sodium_init() < 0) throw std::runtime_error("settings: libsodium failed to initialise");
    hashKey_ = Derive(master, kHashSubkeyId);
    nameKey_ = Derive(master, kNameSubkeyId);
    valueRootKey_ = Derive(master, kValueSubkeyId);
    sodium_memzero(master.data(), master.size());
}

SettingCipher::~SettingCipher() {
    sodium_memzero(hashKey_.data(), hashKey_.size());
    sodium_memzero(nameKey_.data(), nameKey_.size());
    sodium_memzero(valueRootKey_.data(), valueRootKey_.size());
}

// No nonce is involved, so equal names give equal hashes and a row can be found by name. SealName
// draws a new nonce each time, so its output cannot serve for lookup.
Bytes SettingCipher::KeyHash(std::string_view name) const {
    Bytes hash(kKeyHashSize);
    Hash(hash.data(), hash.size(), name, hashKey_);
    return hash;
}

Bytes SettingCipher::SealName(std::string_view name) const {
    return Seal(nameKey_, name);
}

std::optional<std::string> SettingCipher::OpenName(const Bytes& sealed) const {
    return Open(nameKey_, sealed);
}

Bytes SettingCipher::SealValue(std::string_view name, SettingKind kind,
                               std::string_view text) const {
    SecretKey key = ValueKey(name, kind);
    Bytes sealed = Seal(key, text);
    sodium_memzero(key.data(), key.size());
    return sealed;
}

std::optional<std::string> SettingCipher::OpenValue(std::string_view name, SettingKind kind,
                                                    const Bytes& sealed) const {
    SecretKey key = ValueKey(name, kind);
    std::optional<std::string> plain = Open(key, sealed);
    sodium_memzero(key.data(), key.size());
    return plain;
}

// The kind name never contains a newline, so (kind, name) pairs map to distinct messages.
SecretKey SettingCipher::ValueKey(std::string_view name, SettingKind kind) const {
    // The kind goes first because a name may itself contain a newline; the first newline still
    // marks where the kind ends.
    std::string message(SettingKindName(kind));
    message += '\n';
    message += name;
    SecretKey key;
    Hash(key.data(), key.size(), message, valueRootKey_);
    return key;
}

}  // namespace deflect
