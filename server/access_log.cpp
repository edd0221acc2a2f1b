/*
 * Writes one log line per call to a file or standard output that can be switched while other
 * threads write. Open prepares the new target before it takes the mutex, and Write formats its
 * line before it does, so the lock covers just the swap or the output.
 */
#include "server/access_log.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <fmt/format.h>

#include "server/log_lines.h"

namespace deflect::server {

AccessLog::~AccessLog() {
    if (ownsFile_) std::fclose(file_);
}

void AccessLog::Open(const std::string& where) {
    std::FILE* file = nullptr;
    if (where == "-") {
        file = stdout;
    } else if (!where.empty()) {
        file = std::fopen(where.c_str(), "ae");
        if (!file)
            throw std::runtime_error(fmt::format("access log {}: {}", where, std::strerror(errno)));
    }
    const std::lock_guard lock(mutex_);
    if (ownsFile_) std::fclose(file_);
    file_ = file;
    // Standard output is never owned, so neither a later Open nor the destructor closes it.
    ownsFile_ = file && file != stdout;
}

void AccessLog::Write(std::string_view method, std::string_view route, int status,
                      std::chrono::steady_clock::duration took) {
    const std::string line =
        fmt::format("time={} status={} method={} route={} ms={:.3f}\n",
                    LogTime(std::chrono::system_clock::now()), status, LogValue(method),
                    LogValue(route), std::chrono::duration<double, std::milli>(took).count());
    const std::lock_guard lock(mutex_);
    if (!file_) return;
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fflush(file_);
}

}  // namespace deflect::server
