#pragma once
// How the game writes its numbers on screen and in its records.

#include <cstdint>
#include <string>

#include "platform/culture/culture.h"

namespace deflect {

// A float's default text: the shortest digits that read back as the same float, so a whole
// value is its plain digits (20.0 gives "20").
std::string FloatDisplayText(float value);

// The whole number in digit groups of the culture with no decimals ("1,234"); as that pattern
// has no mandatory digit, 0 gives the empty text.
std::string GroupedWholeText(int64_t value, const Culture& culture);

// Whole seconds, rounded up, as minutes and two-digit seconds: 75.2 gives "1:16", 9 gives "0:09".
std::string SecondsToMinutesAndSeconds(float inputTime);

// The ceiling of a float as a 32-bit whole number, held inside the int range (NaN gives 0).
int32_t CeilToInt(float value);

}  // namespace deflect
