#pragma once
// The settings master key lives in its own small file beside the database, readable by the
// owner only. Losing it makes every stored value read as its default.

#include <array>
#include <cstddef>
#include <filesystem>
#include <stdexcept>

namespace deflect {

inline constexpr std::size_t kSecretKeySize = 32;
using SecretKey = std::array<unsigned char, kSecretKeySize>;

// A key file that holds anything but kSecretKeySize bytes: an older build killed while making
// it, or a damaged disk. No key can be taken from it.
class KeyFileSizeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the key file, first creating it with a fresh random key (mode 0600) when it is absent.
// A new key appears whole or not at all, even when the process dies while making it, and a key
// that another process made meanwhile is never replaced. Never overwrites an existing file;
// throws KeyFileSizeError for one of the wrong size and std::runtime_error naming the file when
// it cannot be created or read, or is not a regular file.
SecretKey LoadOrCreateKeyFile(const std::filesystem::path& file);

}  // namespace deflect
