#pragma once
// The server's own log, on standard error: one line an event, in logfmt
//   time=2024-05-01T12:00:00.123Z level=error event=database-unreachable msg="..."
// so a log collector can sort and count them. A storm of one event (a database away for a
// minute fails every request) writes a few lines and then one line saying how many it left out.

#include <chrono>
#include <string>
#include <string_view>

namespace deflect::server {

enum class Severity { Info, Warning, Error };

// At most kLinesPerWindow lines of one event in kLogWindow; the rest are counted.
inline constexpr int kLinesPerWindow = 5;
inline constexpr std::chrono::seconds kLogWindow{10};

void LogLine(Severity severity, std::string_view event, std::string_view message);
// Writes the count of lines left out of every event whose window has ended; the server calls
// it now and then, so a storm's end is reported though the event does not come again.
void LogLeftOut();

// The time as the logs write it: UTC, to the millisecond, "2024-05-01T12:00:00.123Z".
std::string LogTime(std::chrono::system_clock::time_point time);
// A logfmt value: bare when it can be, else quoted with its quotes, backslashes and line breaks
// escaped.
std::string LogValue(std::string_view text);

}  // namespace deflect::server
