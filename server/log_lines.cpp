/*
 * Writes log lines to standard error and limits how many one event may produce in a window.
 * LogLine and LogLeftOut share a table of windows, one per event name, and hold one mutex while
 * they use it and write. The helpers that write take no lock themselves and rely on that.
 */
#include "server/log_lines.h"

#include <cstdio>
#include <map>
#include <mutex>

#include <fmt/chrono.h>
#include <fmt/format.h>

namespace deflect::server {
namespace {

using Clock = std::chrono::steady_clock;

// A window starts with an event's first line, not on a fixed grid. Assigning {now} restarts it
// with both counts at zero.
struct EventWindow {
    Clock::time_point start;
    int written = 0;
    long leftOut = 0;
};

std::mutex& LogMutex() {
    static std::mutex mutex;
    return mutex;
}

std::map<std::string, EventWindow, std::less<>>& Windows() {
    // The transparent comparison lets find take a string_view without building a string. Entries
    // are not removed, so event names should come from a small fixed set.
    static std::map<std::string, EventWindow, std::less<>> windows;
    return windows;
}

const char* SeverityName(Severity severity) {
    switch (severity) {
        case Severity::Info:
            return "info";
        case Severity::Warning:
            return "warning";
        case Severity::Error:
            return "error";
    }
    return "error";
}

void Write(Severity severity, std::string_view event, std::string_view message) {
    // The whole line goes out in one write and is flushed at once, so it does not linger in a
    // buffer if the process dies.
    const std::string line =
        fmt::format("time={} level={} event={} msg={}\n", LogTime(std::chrono::system_clock::now()),
                    SeverityName(severity), LogValue(event), LogValue(message));
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

void WriteLeftOut(std::string_view event, EventWindow& window) {
    Write(Severity::Warning, event,
          fmt::format("{} more lines of this event left out in {} s", window.leftOut,
                      kLogWindow.count()));
    window.leftOut = 0;
}

}  // namespace

void LogLine(Severity severity, std::string_view event, std::string_view message) {
    const std::lock_guard lock(LogMutex());
    const Clock::time_point now = Clock::now();
    auto found = Windows().find(event);
    if (found == Windows().end())
        found = Windows().emplace(std::string(event), EventWindow{now}).first;
    EventWindow& window = found->second;
    // Of 8 lines in one window, 5 are written and 3 counted. The first line after it ends is
    // preceded by a report of those 3, which must come before the reset that clears the count.
    if (now - window.start >= kLogWindow) {
        if (window.leftOut > 0) WriteLeftOut(event, window);
        window = {now};
    }
    if (window.written < kLinesPerWindow) {
        ++window.written;
        Write(severity, event, message);
    } else {
        ++window.leftOut;
    }
}

void LogLeftOut() {
    const std::lock_guard lock(LogMutex());
    const Clock::time_point now = Clock::now();
    for (auto& [event, window] : Windows())
        if (window.leftOut > 0 && now - window.start >= kLogWindow) {
            WriteLeftOut(event, window);
            // Starts a fresh window, so the event may again write its full number of lines.
            window = {now};
        }
}

std::string LogTime(std::chrono::system_clock::time_point time) {
    // Floor, unlike a cast, keeps the milliseconds from 0 to 999 before 1970 too: -0.25 s becomes
    // -1 s and 750 ms.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(time);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(time - seconds).count();
    return fmt::format("{:%FT%T}.{:03}Z", seconds, millis);
}

std::string LogValue(std::string_view text) {
    // An empty text is quoted as well, so its key still has a visible value.
    const bool bare = !text.empty() && text.find_first_of(" \"\\=\n\r\t") == std::string_view::npos;
    if (bare) return std::string(text);
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            quoted += {'\\', c};
        else if (c == '\n')
            quoted += "\\n";
        else if (c == '\r')
            quoted += "\\r";
        else if (c == '\t')
            quoted += "\\t";
        else
            quoted += c;
    }
    return quoted + "\"";
}

}  // namespace deflect::server
