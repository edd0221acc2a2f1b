/*
 * Creates the key file when it is absent, then reads the key back from disk in either case, so a
 * fresh key passes the same checks as an old one. Failures end in exceptions that name the file.
 * The copy used for creation is wiped, while the returned key is the caller's to look after.
 */
#include "platform/settings/key_file.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

#include <fmt/format.h>

namespace deflect {
namespace {

// The same 32 bytes must fit both libsodium uses, the secret box and key derivation; a different
// size stops the build.
static_assert(kSecretKeySize == crypto_secretbox_KEYBYTES);
static_assert(kSecretKeySize == crypto_kdf_KEYBYTES);

// Reads errno, so it must be called before anything else can change it.
[[noreturn]] void Fail(const std::filesystem::path& file, std::string_view what) {
    throw std::runtime_error(
        fmt::format("settings key file {}: {}: {}", file.string(), what, std::strerror(errno)));
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// A write may take only part of the data, say 20 of 32 bytes; the loop then goes on with the
// remaining 12.
bool WriteAll(int fd, const unsigned char* data, std::size_t size) {
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// O_EXCL with 0600 means the key is never visible to anyone else, not even for a moment, and a
// key made by a concurrent first run is never replaced. Returns false when the file already exists.
bool CreateKeyFile(const std::filesystem::path& file) {
    FileDescriptor fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (fd.get() < 0) {
        if (errno == EEXIST) return false;
        Fail(file, "cannot create");
    }
    SecretKey key;
    randombytes_buf(key.data(), key.size());
    // The fsync comes before the key is used; a key lost in a power cut would leave the values
    // stored with it unreadable.
    bool saved = WriteAll(fd.get(), key.data(), key.size()) && ::fsync(fd.get()) == 0;
    sodium_memzero(key.data(), key.size());
    if (!saved) {
        // Kept across unlink, which may overwrite errno before Fail reads it.
        int error = errno;
        ::unlink(file.c_str());  // a short key file would be refused on every later run
        errno = error;
        Fail(file, "cannot write");
    }
    return true;
}

SecretKey ReadKeyFile(const std::filesystem::path& file) {
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) Fail(file, "cannot open");
    struct stat info {};
    // Asks about the open descriptor, not the path, so the checks cover the very file that is
    // read.
    if (::fstat(fd.get(), &info) != 0) Fail(file, "cannot stat");
    if (!S_ISREG(info.st_mode)) {
        throw std::runtime_error(
            fmt::format("settings key file {} is not a regular file", file.string()));
    }
    if (info.st_size != static_cast<off_t>(kSecretKeySize)) {
        throw std::runtime_error(fmt::format("settings key file {} has {} bytes; expected {}",
                                             file.string(), info.st_size, kSecretKeySize));
    }
    SecretKey key;
    std::size_t got = 0;
    while (got < key.size()) {
        ssize_t n = ::read(fd.get(), key.data() + got, key.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) Fail(file, "cannot read");
        got += static_cast<std::size_t>(n);
    }
    return key;
}

}  // namespace

SecretKey LoadOrCreateKeyFile(const std::filesystem::path& file) {
    // Must come before the random key is drawn; a repeated call returns 1, which is no failure.
    if (sodium_init() < 0) throw std::runtime_error("settings: libsodium failed to initialise");
    // The result can be ignored: whichever run made the file, the key used is the one on disk.
    CreateKeyFile(file);
    return ReadKeyFile(file);
}

}  // namespace deflect
