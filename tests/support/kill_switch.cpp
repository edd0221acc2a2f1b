// Preloaded into the game (LD_PRELOAD) by crash tests: counts the calls that change files in one
// folder and kills the process with SIGKILL just before the chosen one, so a test can end a run
// at every step of every write, one run per step.
//
//   DEFLECT_KILL_FOLDER   absolute path of the folder whose files count
//   DEFLECT_KILL_AT       the call to die before, from 1; unset, nothing is killed
//   DEFLECT_KILL_COUNTS   a file that receives, when the process ends by itself, how many calls
//                         it made: how many steps a run takes
//
// The process dies as a crash would take it: what the calls before reached the file system is
// there, nothing after.

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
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

bool FdInFolder(int fd) {
    if (Folder() == nullptr) return false;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char path[4096];
    const ssize_t size = readlink(link, path, sizeof path - 1);
    if (size <= 0) return false;
    path[size] = 0;
    return InFolder(path);
}

void Count(bool counts) {
    if (!counts) return;
    const long call = ++calls;
    if (call == KillAt()) kill(getpid(), SIGKILL);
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
    Count(Writes(flags) && InFolder(path));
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
    Count(FdInFolder(fd));
    static const auto real = Real<ssize_t (*)(int, const void*, size_t)>("write");
    return real(fd, data, size);
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t at) {
    Count(FdInFolder(fd));
    static const auto real = Real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    return real(fd, data, size, at);
}

ssize_t pwrite64(int fd, const void* data, size_t size, off64_t at) {
    Count(FdInFolder(fd));
    static const auto real = Real<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    return real(fd, data, size, at);
}

int fsync(int fd) {
    Count(FdInFolder(fd));
    static const auto real = Real<int (*)(int)>("fsync");
    return real(fd);
}

int fdatasync(int fd) {
    Count(FdInFolder(fd));
    static const auto real = Real<int (*)(int)>("fdatasync");
    return real(fd);
}

int ftruncate(int fd, off_t size) {
    Count(FdInFolder(fd));
    static const auto real = Real<int (*)(int, off_t)>("ftruncate");
    return real(fd, size);
}

int ftruncate64(int fd, off64_t size) {
    Count(FdInFolder(fd));
    static const auto real = Real<int (*)(int, off64_t)>("ftruncate64");
    return real(fd, size);
}

int link(const char* from, const char* to) {
    Count(InFolder(to));
    static const auto real = Real<int (*)(const char*, const char*)>("link");
    return real(from, to);
}

int rename(const char* from, const char* to) {
    Count(InFolder(to) || InFolder(from));
    static const auto real = Real<int (*)(const char*, const char*)>("rename");
    return real(from, to);
}

int unlink(const char* path) {
    Count(InFolder(path));
    static const auto real = Real<int (*)(const char*)>("unlink");
    return real(path);
}

int mkdir(const char* path, mode_t mode) {
    Count(InFolder(path));
    static const auto real = Real<int (*)(const char*, mode_t)>("mkdir");
    return real(path, mode);
}

}  // extern "C"
