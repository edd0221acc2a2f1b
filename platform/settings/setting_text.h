#pragma once
// How each kind of setting is written as text, and the strict parse that reads it back: the
// whole text must parse, nothing may trail it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/settings/settings_store.h"

namespace deflect {

std::string IntText(int32_t value);
std::string FloatText(float value);  // the shortest text that reads back to the same float
std::string BoolText(bool value);    // "1" or "0"

std::optional<int32_t> ParseIntText(std::string_view text);
std::optional<float> ParseFloatText(std::string_view text);  // finite values only
std::optional<bool> ParseBoolText(std::string_view text);

// The text the store would write for a value given as text (e.g. "007" as int becomes "7"), or
// nothing when the text does not parse as the kind. Every text is a valid string.
std::optional<std::string> CanonicalSettingText(SettingKind kind, std::string_view text);

}  // namespace deflect
