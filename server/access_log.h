#pragma once
// One line for every answered request, in logfmt:
//   time=2024-05-01T12:00:00.123Z status=200 method=GET route=/v1/saved-games/{name} ms=1.234
// The route is the pattern, never the path asked for: no player's saved-game name or id lands
// in the log, and a count per route stays small.

#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>

namespace deflect::server {

class AccessLog {
public:
    AccessLog() = default;
    ~AccessLog();
    AccessLog(const AccessLog&) = delete;
    AccessLog& operator=(const AccessLog&) = delete;

    // "-": standard output; "": no log; else a file, appended to. Opening the same file again
    // (a reload after logrotate moved it) starts a new one. Throws std::runtime_error when the
    // file cannot be opened, and keeps the old one.
    void Open(const std::string& where);
    void Write(std::string_view method, std::string_view route, int status,
               std::chrono::steady_clock::duration took);

private:
    std::mutex mutex_;
    std::FILE* file_ = nullptr;
    bool ownsFile_ = false;
};

}  // namespace deflect::server
