#pragma once
// The culture the game writes numbers and dates in (the configuration's `culture`): its digit
// group separator and its time separator. Only the facts the game's texts need are kept.

#include <string>
#include <string_view>

#include "platform/culture/local_clock.h"

namespace deflect {

struct Culture {
    std::string name;
    std::string groupSeparator;  // between groups of three digits
    std::string timeSeparator;   // what ':' becomes in a date-time pattern
};

// The known culture of that name; an unknown name gets en-US, with a log line.
const Culture& CultureNamed(std::string_view name);
bool IsKnownCulture(std::string_view name);
// Fixed separators, for texts that must read the same everywhere.
const Culture& InvariantCulture();

// Writes a local time with a date-time pattern: yyyy, MM, dd, HH, mm and ss are the fields
// (zero padded), ':' is the culture's time separator, every other character is copied.
std::string FormatLocalTime(LocalClock::LocalTime time, std::string_view pattern,
                            const Culture& culture);

}  // namespace deflect
