/*
 * Formats numbers for display without keeping any state; the minutes text builds on CeilToInt for
 * its rounding and range.
 */
#include "game/rules/number_text.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include <fmt/format.h>

namespace deflect {

std::string FloatDisplayText(float value) {
    return fmt::format("{}", value);
}

std::string GroupedWholeText(int64_t value, const Culture& culture) {
    if (value == 0) return {};
    // Negating as unsigned keeps the lowest int64_t value from overflowing.
    const std::string digits =
        fmt::format("{}", value < 0 ? -static_cast<uint64_t>(value) : static_cast<uint64_t>(value));
    std::string text = value < 0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        // A separator goes in where a multiple of three digits remains: in "1234" that is before
        // the "2", with three left.
        if (i > 0 && (digits.size() - i) % 3 == 0) text += culture.groupSeparator;
        text += digits[i];
    }
    return text;
}

int32_t CeilToInt(float value) {
    if (std::isnan(value)) return 0;
    // Both int32_t limits are exact in a double but not in a float, so the comparisons and the
    // cast below stay in range.
    const double up = std::ceil(static_cast<double>(value));
    if (up >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (up <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(up);
}

std::string SecondsToMinutesAndSeconds(float inputTime) {
    const int32_t whole = CeilToInt(inputTime);
    const int32_t minutes = whole / 60;
    const int32_t seconds = whole % 60;  // carries the sign of whole
    return fmt::format("{}:{}{:02}", minutes, seconds < 0 ? "-" : "", std::abs(seconds));
}

}  // namespace deflect
