#include "platform/sqlite_settings/key_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include <fmt/format.h>

#include "platform/files/place_file.h"

namespace deflect {
namespace {

namespace fs = std::filesystem;

static_assert(kSecretKeySize == crypto_secretbox_KEYBYTES);
static_assert(kSecretKeySize == crypto_kdf_KEYBYTES);

constexpr std::string_view kTemporaryMark = ".new-";

[[noreturn]] void Fail(const fs::path& file, std::string_view what) {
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

// Named after the process making it, so a name left by a process that died is known as stale.
fs::path TemporaryFile(const fs::path& file, pid_t pid) {
    return fs::path(fmt::format("{}{}{}", file.string(), kTemporaryMark, pid));
}

// The key is written to a file of its own, made durable, and only then given its name, so a
// crash at any moment leaves either no key file or a whole one. O_EXCL with 0600 keeps the key
// from ever being readable by others, not even for a moment.
void CreateKeyFile(const fs::path& file) {
    const fs::path temporary = TemporaryFile(file, ::getpid());
    ::unlink(temporary.c_str());  // only a dead process with this process's number left one
    {
        FileDescriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (fd.get() < 0) Fail(temporary, "cannot create");
        SecretKey key;
        randombytes_buf(key.data(), key.size());
        const bool saved = WriteAll(fd.get(), key.data(), key.size()) && ::fsync(fd.get()) == 0;
        sodium_memzero(key.data(), key.size());
        if (!saved) {
            const int error = errno;
            ::unlink(temporary.c_str());
            errno = error;
            Fail(temporary, "cannot write");
        }
    }
    // A concurrent first run may have placed its key first; then that one is kept.
    if (!PlaceWithoutReplacing(temporary, file)) ::unlink(temporary.c_str());
    SyncFolder(file.parent_path());
}

// Keys half made by processes that died before placing them.
void RemoveStaleTemporaryFiles(const fs::path& file) {
    const std::string prefix = file.filename().string() + std::string(kTemporaryMark);
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(file.parent_path(), error)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix)) continue;
        const pid_t pid = static_cast<pid_t>(std::atol(name.c_str() + prefix.size()));
        if (pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH) fs::remove(entry.path(), error);
    }
}

// Throws when the name is taken by something that is no file.
bool KeyFileExists(const fs::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) {
        if (errno == ENOENT) return false;
        Fail(file, "cannot stat");
    }
    if (!S_ISREG(info.st_mode)) {
        throw std::runtime_error(
            fmt::format("settings key file {} is not a regular file", file.string()));
    }
    return true;
}

SecretKey ReadKeyFile(const fs::path& file) {
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) Fail(file, "cannot open");
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) Fail(file, "cannot stat");
    if (info.st_size != static_cast<off_t>(kSecretKeySize)) {
        throw KeyFileSizeError(fmt::format("settings key file {} has {} bytes; expected {}",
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

SecretKey LoadOrCreateKeyFile(const fs::path& file) {
    if (sodium_init() < 0) throw std::runtime_error("settings: libsodium failed to initialise");
    if (!KeyFileExists(file)) CreateKeyFile(file);
    SecretKey key = ReadKeyFile(file);
    RemoveStaleTemporaryFiles(file);
    return key;
}

}  // namespace deflect
