#pragma once
// A culture's general date-and-time text: its short date, a space and its long time, so the text
// keeps the local time to the second ("12/22/2026 8:55:00 PM" in en-US, "22.12.2026 20:55:00" in
// de-DE). Stored cooldowns are written and read back in it.

#include <optional>
#include <string>
#include <string_view>

#include "platform/culture/culture.h"
#include "platform/culture/local_clock.h"

namespace deflect {

// Fields: yyyy (four digits), MM dd HH hh mm ss (two digits), M d H h (one or two digits),
// tt (the culture's AM/PM designator); ':' is the culture's time separator, every other
// character stands for itself.
std::string_view GeneralDateTimePattern(const Culture& culture);

std::string FormatGeneralDateTime(LocalClock::LocalTime time, const Culture& culture);

// Reads exactly the form FormatGeneralDateTime writes; nullopt for any other text, including
// dates that do not exist. Fractions of a second are not kept.
std::optional<LocalClock::LocalTime> ParseGeneralDateTime(std::string_view text,
                                                          const Culture& culture);

}  // namespace deflect
