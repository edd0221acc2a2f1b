/*
 * Finds cultures by name in a fixed table and writes local times by walking a pattern from left to
 * right, replacing fields with zero-padded digits and ':' with the culture's separator. The
 * lookups return references into a static table, so callers may hold on to them.
 */
#include "platform/culture/culture.h"

#include <array>
#include <chrono>

#include <fmt/format.h>

#include "platform/log/log.h"

namespace deflect {
namespace {
using namespace std::chrono;

// Separators as the common runtime libraries write them for each culture.
const std::array<Culture, 8>& KnownCultures() {
    // The order matters: CultureNamed falls back to the first entry and InvariantCulture returns
    // the last.
    static const std::array<Culture, 8> cultures = {{
        {"en-US", ",", ":"},
        {"en-GB", ",", ":"},
        {"ko-KR", ",", ":"},
        {"ja-JP", ",", ":"},
        {"de-DE", ".", ":"},
        {"fr-FR", "\u202F", ":"},
        {"fi-FI", "\u00A0", "."},
        {"", ",", ":"},  // the invariant culture
    }};
    return cultures;
}

const Culture* FindCulture(std::string_view name) {
    for (const Culture& culture : KnownCultures())
        if (culture.name == name) return &culture;
    return nullptr;
}

struct Fields {
    int year;
    unsigned month, day;
    long hour, minute, second;
};

// floor rounds toward the past, so a time before 1970 still gets its own day and a time of day
// that is not negative.
Fields Split(LocalClock::LocalTime time) {
    const auto day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss clock{floor<seconds>(time - day)};
    return {int(date.year()),
            unsigned(date.month()),
            unsigned(date.day()),
            long(clock.hours().count()),
            long(clock.minutes().count()),
            long(clock.seconds().count())};
}
}  // namespace

bool IsKnownCulture(std::string_view name) {
    return FindCulture(name) != nullptr;
}

const Culture& InvariantCulture() {
    return KnownCultures().back();
}

const Culture& CultureNamed(std::string_view name) {
    if (const Culture* culture = FindCulture(name)) return *culture;
    Log::Write(
        fmt::format("culture '{}' is not known; numbers and dates are written as en-US", name));
    return KnownCultures().front();
}

// For example, 20:55 with the pattern HH:mm gives '20:55' in en-US and '20.55' in fi-FI.
std::string FormatLocalTime(LocalClock::LocalTime time, std::string_view pattern,
                            const Culture& culture) {
    const Fields fields = Split(time);
    std::string text;
    for (size_t at = 0; at < pattern.size();) {
        const std::string_view rest = pattern.substr(at);
        if (rest.starts_with("yyyy")) {
            text += fmt::format("{:04}", fields.year);
            at += 4;
            continue;
        }
        const auto twoDigits = [&](std::string_view field, long value) {
            if (!rest.starts_with(field)) return false;
            text += fmt::format("{:02}", value);
            at += 2;
            return true;
        };
        // The chain stops at the first match, so at advances by one field per pass. Matching is
        // case-sensitive, which keeps MM (month) apart from mm (minute).
        if (twoDigits("MM", fields.month) || twoDigits("dd", fields.day) ||
            twoDigits("HH", fields.hour) || twoDigits("mm", fields.minute) ||
            twoDigits("ss", fields.second))
            continue;
        // Letters that form no complete field, such as a lone M, are copied as they stand.
        if (rest.front() == ':')
            text += culture.timeSeparator;
        else
            text += rest.front();
        ++at;
    }
    return text;
}

}  // namespace deflect
