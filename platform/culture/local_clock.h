#pragma once
// The local date and time the game reads (cooldowns, play-log stamps). Fixed by --clock and moved
// by scripts for repeatable runs; otherwise it follows the system clock.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace deflect {

class LocalClock {
public:
    using Duration = std::chrono::duration<double>;
    // Local wall time expressed as seconds on a local (timezone-free) time line.
    using LocalTime = std::chrono::local_time<std::chrono::microseconds>;

    // start: fixed starting point, or the system's local time when empty. realSeconds is the
    // engine's real time since launch, which a fixed clock follows.
    void Fix(LocalTime start, double realSecondsNow);
    void Advance(Duration by) { offset_ += by; }
    LocalTime Now(double realSecondsNow) const;

    // "2026-12-22T20:55:00" (seconds optional).
    static std::optional<LocalTime> ParseIso(std::string_view text);
    static std::string FormatIso(LocalTime time);

private:
    std::optional<LocalTime> fixedStart_;
    double fixedAtReal_ = 0;
    Duration offset_{0};
};

}  // namespace deflect
