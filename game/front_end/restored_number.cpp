/*
 * Parses a whole number strictly, turning the text down unless all of it is used.
 */
#include "game/front_end/restored_number.h"

#include <charconv>

namespace deflect {

std::optional<int32_t> ParseRestoredNumber(std::string_view text) {
    // from_chars takes "-" but not "+".
    const bool plus = !text.empty() && text.front() == '+';
    if (plus) text.remove_prefix(1);
    // Catches a lone "+" and also "+-5", which from_chars would otherwise read as -5.
    if (text.empty() || (plus && text.front() == '-')) return std::nullopt;
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace deflect
