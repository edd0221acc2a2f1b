/*
 * Tells the local time from a fixed start plus the real seconds since it was set, or from the
 * system clock, and adds the scripted offset to either. It also reads and writes that time as ISO
 * text in whole seconds.
 */
#include "platform/culture/local_clock.h"

#include <ctime>

#include <fmt/format.h>

namespace deflect {
namespace {
using namespace std::chrono;

LocalClock::LocalTime SystemLocalNow() {
    const auto now = system_clock::now();
    const std::time_t stamp = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&stamp, &local);
    // tm_year counts from 1900 and tm_mon from 0, hence the two corrections.
    const auto day = local_days{year{local.tm_year + 1900} / (local.tm_mon + 1) / local.tm_mday};
    // The broken-down time stops at seconds, so the fraction is taken from the clock itself.
    const auto sub = duration_cast<microseconds>(now.time_since_epoch()) % seconds{1};
    return LocalClock::LocalTime{day.time_since_epoch() + hours{local.tm_hour} +
                                 minutes{local.tm_min} + seconds{local.tm_sec} + sub};
}
}  // namespace

void LocalClock::Fix(LocalTime start, double realSecondsNow) {
    fixedStart_ = start;
    fixedAtReal_ = realSecondsNow;
}

LocalClock::LocalTime LocalClock::Now(double realSecondsNow) const {
    // Fixed at real second 10 and asked at 12.5, the clock reads its start plus 2.5 seconds.
    const LocalTime base =
        fixedStart_ ? *fixedStart_ + round<microseconds>(Duration(realSecondsNow -
                                                                          fixedAtReal_))
                    : SystemLocalNow();
    return base + round<microseconds>(offset_);
}

std::optional<LocalClock::LocalTime> LocalClock::ParseIso(std::string_view text) {
    // Exactly "YYYY-MM-DDTHH:MM" or "YYYY-MM-DDTHH:MM:SS".
    static constexpr std::string_view kShape = "dddd-dd-ddTdd:dd:dd";
    // Either length is covered by kShape, so the loop below can index it with the same i.
    if (text.size() != 16 && text.size() != 19) return std::nullopt;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (kShape[i] == 'd' ? !digit : text[i] != kShape[i]) return std::nullopt;
    }
    auto number = [&](size_t at, size_t length) {
        int value = 0;
        for (size_t i = at; i < at + length; ++i) value = value * 10 + (text[i] - '0');
        return value;
    };
    const int h = number(11, 2), mi = number(14, 2), s = text.size() == 19 ? number(17, 2) : 0;
    const year_month_day date{year{number(0, 4)} / number(5, 2) / number(8, 2)};
    // The shape check lets through digits that make no date, such as 2026-02-30; ok() refuses
    // those.
    if (!date.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
    return LocalTime{local_days{date}.time_since_epoch() + hours{h} + minutes{mi} + seconds{s}};
}

std::string LocalClock::FormatIso(LocalTime time) {
    // floor, unlike a cast, rounds down before 1970 too, so the time of day is never negative.
    const auto day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss clock{floor<seconds>(time - day)};
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", int(date.year()),
                       unsigned(date.month()), unsigned(date.day()), clock.hours().count(),
                       clock.minutes().count(), clock.seconds().count());
}

}  // namespace deflect
