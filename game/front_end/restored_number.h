#pragma once
// The numbers a cloud restore brings back (the best score and the play-log line count) are
// saved games of text, which something other than this game may have written.

#include <cstdint>
#include <optional>
#include <string_view>

namespace deflect {

// A decimal whole number as a backup writes it: an optional sign, then digits, within 32 bits.
// nullopt for anything else (empty, spaces, decimals, too large), so the caller keeps its value.
std::optional<int32_t> ParseRestoredNumber(std::string_view text);

}  // namespace deflect
