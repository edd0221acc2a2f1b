/*
 * Writes settings as text and parses them back strictly. Both number types share two templates,
 * which pick the integer or float conversion by overload. The canonical form of a number or bool
 * is a parse followed by a write, so different spellings of one value end as one text. Text that
 * does not parse yields an empty optional.
 */
#include "platform/settings/setting_text.h"

#include <array>
#include <charconv>
#include <cmath>

#include "platform/culture/float_text.h"

namespace deflect {
namespace {

// <charconv> for whole numbers; floats through float_text.h, which says why.
std::to_chars_result WriteNumber(char* first, char* last, int32_t value) {
    return std::to_chars(first, last, value);
}
std::to_chars_result WriteNumber(char* first, char* last, float value) {
    return FloatToChars(first, last, value);
}
std::from_chars_result ReadNumber(const char* first, const char* last, int32_t& value) {
    return std::from_chars(first, last, value);
}
std::from_chars_result ReadNumber(const char* first, const char* last, float& value) {
    return FloatFromChars(first, last, value);
}

template <typename Number>
std::string NumberText(Number value) {
    // The longest int32_t text, "-2147483648", takes 11 of these characters. No terminating zero
    // is relied on; the string is cut at result.ptr.
    std::array<char, 32> buffer;
    const std::to_chars_result result =
        WriteNumber(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

template <typename Number>
std::optional<Number> ParseWhole(std::string_view text) {
    Number value{};
    const char* end = text.data() + text.size();
    const std::from_chars_result result = ReadNumber(text.data(), end, value);
    // For an int, "12x" stops at the x and fails the end test, "" holds no number, and
    // "99999999999" is out of range; each gives nothing.
    if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
    return value;
}

}  // namespace

std::string IntText(int32_t value) {
    return NumberText(value);
}
std::string FloatText(float value) {
    return NumberText(value);
}
std::string BoolText(bool value) {
    return value ? "1" : "0";
}

std::optional<int32_t> ParseIntText(std::string_view text) {
    return ParseWhole<int32_t>(text);
}
// "nan" and "inf" parse, but no setting means them: a counter compared against either would
// never fall due again.
std::optional<float> ParseFloatText(std::string_view text) {
    std::optional<float> value = ParseWhole<float>(text);
    if (value && !std::isfinite(*value)) return std::nullopt;
    return value;
}

std::optional<bool> ParseBoolText(std::string_view text) {
    // Only the two texts that BoolText writes are accepted; "true" and "01" are not.
    if (text == "1") return true;
    if (text == "0") return false;
    return std::nullopt;
}

// Int "-0" parses to 0 and comes back as "0"; a string is returned unchanged, even when empty.
std::optional<std::string> CanonicalSettingText(SettingKind kind, std::string_view text) {
    switch (kind) {
        case SettingKind::String:
            return std::string(text);
        case SettingKind::Int:
            if (std::optional<int32_t> value = ParseIntText(text)) return IntText(*value);
            return std::nullopt;
        case SettingKind::Float:
            if (std::optional<float> value = ParseFloatText(text)) return FloatText(*value);
            return std::nullopt;
        case SettingKind::Bool:
            if (std::optional<bool> value = ParseBoolText(text)) return BoolText(*value);
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace deflect
