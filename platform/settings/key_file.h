#pragma once
// The settings master key lives in its own small file beside the database, readable by the
// owner only. Losing it makes every stored value read as its default.

#include <array>
#include <cstddef>
#include <filesystem>

namespace deflect {

inline constexpr std::size_t kSecretKeySize = 32;
using SecretKey = std::array<unsigned char, kSecretKeySize>;

// Reads the key file, first creating it with a fresh random key (mode 0600) when it is absent.
// Never overwrites an existing file; throws std::runtime_error naming the file when it cannot be
// created or read, or holds anything but exactly kSecretKeySize bytes.
SecretKey LoadOrCreateKeyFile(const std::filesystem::path& file);

}  // namespace deflect
