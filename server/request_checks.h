#pragma once
// What a request may carry. Every value from outside is checked here before it reaches a query
// (where it is bound as a parameter all the same), so a bad request is refused with a clear
// reason and changes nothing.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace deflect::server {

// Far above any survival run (10 points a second for a century is 3.2e10), and well inside the
// 53 bits a JSON number keeps exactly.
inline constexpr int64_t kMaxScore = 1'000'000'000'000;
inline constexpr int kMaxPageRows = 25;
inline constexpr int kMaxAchievementSteps = 10000;
inline constexpr size_t kMaxPlayerNameBytes = 32;
inline constexpr size_t kMaxSavedGameNameBytes = 64;

// 1 to 32 bytes of UTF-8 with no control characters, quotes, backslashes, angle brackets or
// direction controls, no space at either end, and something besides spaces and invisible
// characters: it is shown to other players.
bool IsPlayerName(std::string_view name);
// 1 to 64 of A-Z a-z 0-9 _ - ., not starting with a dot.
bool IsSavedGameName(std::string_view name);
// A WAL position as PostgreSQL writes it: "16/B374D848".
bool IsWalPosition(std::string_view text);
// A decimal whole number in [low, high], nothing else.
std::optional<int64_t> ParseWhole(std::string_view text, int64_t low, int64_t high);
// The token of an "Authorization: Bearer <token>" header; empty when there is none.
std::string_view BearerToken(std::string_view header);

}  // namespace deflect::server
