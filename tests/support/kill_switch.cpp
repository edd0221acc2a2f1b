// Preloaded into the game (LD_PRELOAD) by crash tests: counts the calls that change files in one
// folder and kills the process with SIGKILL just before the chosen one, so a test can end a run
// at every step of every write, one run per step.
//
//   DEFLECT_KILL_FOLDER   absolute path of the folder whose files count
//   DEFLECT_KILL_AT       the call to die before, from 1; unset, nothing is killed
//   DEFLECT_KILL_COUNTS   a file that receives, when the process ends by itself, how many calls
//                         it made: how many steps a run takes
//   DEFLECT_KILL_LOG      a file that receives each counted call as it is made, "CALL PATH" a
//                         line, so a test can read the order of a run's steps
//
// The process dies as a crash would take it: what the calls before reached the file system is
// there, nothing after.

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::atomic<long> calls{0};

const char* Folder() {
    static const char* folder = std::getenv("DEFLECT_KILL_FOLDER");
    return folder;
}

long KillAt() {
    static const long at = [] {
        const char* text = std::getenv("DEFLECT_KILL_AT");
        return text ? std::atol(text) : 0L;
    }();
    return at;
}

bool InFolder(const char* path) {
    const char* folder = Folder();
    if (folder == nullptr || path == nullptr) return false;
    const std::size_t length = std::strlen(folder);
    return std::strncmp(path, folder, length) == 0 && (path[length] == '/' || path[length] == 0);
}

// The path the descriptor was opened by, when it is in the folder; else an empty text.
struct FdPath {
    explicit FdPath(int fd) {
        path[0] = 0;
        if (Folder() == nullptr) return;
        char link[64];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        const ssize_t size = readlink(link, path, sizeof path - 1);
        path[size > 0 ? size : 0] = 0;
        if (!InFolder(path)) path[0] = 0;
    }
    bool Counted() const { return path[0] != 0; }
    char path[4096];
};

void Log(const char* call, const char* path) {
    static const char* file = std::getenv("DEFLECT_KILL_LOG");
    if (file == nullptr) return;
    // Appended by a descriptor of its own, outside the folder, so the log counts nothing.
    static const int fd = ::open(file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    char line[4200];
    const int size = std::snprintf(line, sizeof line, "%s %s\n", call, path);
    if (fd >= 0 && size > 0) (void)!::syscall(SYS_write, fd, line, static_cast<size_t>(size));
}

void Count(bool counts, const char* call, const char* path) {
    if (!counts) return;
    Log(call, path);
    const long made = ++calls;
    if (made == KillAt()) kill(getpid(), SIGKILL);
}

struct CountReport {
    ~CountReport() {
        const char* file = std::getenv("DEFLECT_KILL_COUNTS");
        if (file == nullptr) return;
        if (FILE* out = std::fopen(file, "w")) {
            std::fprintf(out, "%ld\n", calls.load());
            std::fclose(out);
        }
    }
} report;

template <typename Function>
Function Real(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

bool Writes(int flags) {
    return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0;
}

// open and open64 alike; the mode was taken from their variable arguments.
int Opened(const char* name, const char* path, int flags, mode_t mode) {
    Count(Writes(flags) && InFolder(path), "open", path);
    using Open = int (*)(const char*, int, ...);
    return Real<Open>(name)(path, flags, mode);
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? va_arg(args, mode_t) : 0;
    va_end(args);
    return Opened("open", path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? va_arg(args, mode_t) : 0;
    va_end(args);
    return Opened("open64", path, flags, mode);
}

ssize_t write(int fd, const void* data, size_t size) {
    const FdPath file(fd);
    Count(file.Counted(), "write", file.path);
    static const auto real = Real<ssize_t (*)(int, const void*, size_t)>("write");
    return real(fd, data, size);
}

// A C++ stream writes its buffer and what follows it in one call.
ssize_t writev(int fd, const struct iovec* parts, int count) {
    const FdPath file(fd);
    Count(file.Counted(), "writev", file.path);
    static const auto real = Real<ssize_t (*)(int, const struct iovec*, int)>("writev");
    return real(fd, parts, count);
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t at) {
    const FdPath file(fd);
    Count(file.Counted(), "pwrite", file.path);
    static const auto real = Real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    return real(fd, data, size, at);
}

ssize_t pwrite64(int fd, const void* data, size_t size, off64_t at) {
    const FdPath file(fd);
    Count(file.Counted(), "pwrite64", file.path);
    static const auto real = Real<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    return real(fd, data, size, at);
}

int fsync(int fd) {
    const FdPath file(fd);
    Count(file.Counted(), "fsync", file.path);
    static const auto real = Real<int (*)(int)>("fsync");
    return real(fd);
}

int fdatasync(int fd) {
    const FdPath file(fd);
    Count(file.Counted(), "fdatasync", file.path);
    static const auto real = Real<int (*)(int)>("fdatasync");
    return real(fd);
}

int ftruncate(int fd, off_t size) {
    const FdPath file(fd);
    Count(file.Counted(), "ftruncate", file.path);
    static const auto real = Real<int (*)(int, off_t)>("ftruncate");
    return real(fd, size);
}

int ftruncate64(int fd, off64_t size) {
    const FdPath file(fd);
    Count(file.Counted(), "ftruncate64", file.path);
    static const auto real = Real<int (*)(int, off64_t)>("ftruncate64");
    return real(fd, size);
}

int link(const char* from, const char* to) {
    Count(InFolder(to), "link", to);
    static const auto real = Real<int (*)(const char*, const char*)>("link");
    return real(from, to);
}

int rename(const char* from, const char* to) {
    Count(InFolder(to) || InFolder(from), "rename", to);
    static const auto real = Real<int (*)(const char*, const char*)>("rename");
    return real(from, to);
}

int renameat(int fromFolder, const char* from, int toFolder, const char* to) {
    Count(InFolder(to) || InFolder(from), "renameat", to);
    static const auto real = Real<int (*)(int, const char*, int, const char*)>("renameat");
    return real(fromFolder, from, toFolder, to);
}

int unlink(const char* path) {
    Count(InFolder(path), "unlink", path);
    static const auto real = Real<int (*)(const char*)>("unlink");
    return real(path);
}

int mkdir(const char* path, mode_t mode) {
    Count(InFolder(path), "mkdir", path);
    static const auto real = Real<int (*)(const char*, mode_t)>("mkdir");
    return real(path, mode);
}

}  // extern "C"
