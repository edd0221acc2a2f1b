/*
 * Checks text from requests by its form alone, with no database and no shared state. IsPlayerName
 * goes through a name one code point at a time: NextCodePoint decodes it, Shown refuses what may
 * not appear, and Blank tells whether it leaves anything to see. The other checks work on single
 * bytes, as what they accept is plain ASCII.
 */
#include "server/request_checks.h"

#include <charconv>

namespace deflect::server {
namespace {

// Decodes one UTF-8 code point at `at`, moving past it; nothing for a malformed or overlong
// sequence or a surrogate.
std::optional<char32_t> NextCodePoint(std::string_view text, size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // The lead byte's high bits give the length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3,
    // 11110xxx is 4. A continuation byte (10xxxxxx) in this place gives 0 and is refused.
    int length = lead < 0x80           ? 1
                 : (lead >> 5) == 0x6  ? 2
                 : (lead >> 4) == 0xE  ? 3
                 : (lead >> 3) == 0x1E ? 4
                                       : 0;
    if (length == 0 || at + length > text.size()) return std::nullopt;
    // The mask keeps the lead byte's own 5, 4 or 3 bits for lengths 2, 3 and 4. For C3 A9, 0xC3 &
    // 0x1F is 3, and (3 << 6) | 0x29 gives 0xE9.
    char32_t point = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next >> 6) != 0x2) return std::nullopt;
        point = (point << 6) | (next & 0x3F);
    }
    // Indexed by length, slot 0 unused: the least code point that needs that many bytes. C0 80
    // decodes to 0, below 0x80, and is refused, so a character has one accepted spelling.
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (point < kSmallest[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
        return std::nullopt;
    at += length;
    return point;
}

bool Shown(char32_t point) {
    if (point < 0x20 || (point >= 0x7F && point <= 0x9F)) return false;
    if (point == 0x2028 || point == 0x2029) return false;  // line and paragraph separators
    // Direction marks, embeddings, overrides and isolates reorder the text around the name
    // where it is shown.
    if (point == 0x061C || point == 0x200E || point == 0x200F ||
        (point >= 0x202A && point <= 0x202E) || (point >= 0x2066 && point <= 0x2069))
        return false;
    // The loop also visits the literal's closing zero, which the first test has refused already.
    for (const char32_t refused : U"\"'`\\<>")
        if (point == refused) return false;
    return true;
}

// Spaces, and characters that take no room or show nothing (zero-width spaces and joiners,
// fillers): allowed in a name, but a name of nothing else would show as blank.
bool Blank(char32_t point) {
    static constexpr std::pair<char32_t, char32_t> kBlank[] = {
        {0x0020, 0x0020}, {0x00A0, 0x00A0}, {0x00AD, 0x00AD}, {0x034F, 0x034F},   {0x115F, 0x1160},
        {0x1680, 0x1680}, {0x17B4, 0x17B5}, {0x180B, 0x180E}, {0x2000, 0x200D},   {0x202F, 0x202F},
        {0x205F, 0x2064}, {0x206A, 0x206F}, {0x2800, 0x2800}, {0x3000, 0x3000},   {0x3164, 0x3164},
        {0xFE00, 0xFE0F}, {0xFEFF, 0xFEFF}, {0xFFA0, 0xFFA0}, {0xE0000, 0xE0FFF},
    };
    for (const auto& [low, high] : kBlank)
        if (point >= low && point <= high) return true;
    return false;
}

bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

}  // namespace

bool IsPlayerName(std::string_view name) {
    // The limit counts bytes, not characters: ten three-byte characters fit in 32, eleven do not.
    if (name.empty() || name.size() > kMaxPlayerNameBytes) return false;
    if (name.front() == ' ' || name.back() == ' ') return false;
    bool seen = false;
    for (size_t at = 0; at < name.size();) {
        const std::optional<char32_t> point = NextCodePoint(name, at);
        if (!point || !Shown(*point)) return false;
        seen = seen || !Blank(*point);
    }
    return seen;
}

bool IsSavedGameName(std::string_view name) {
    if (name.empty() || name.size() > kMaxSavedGameNameBytes || name.front() == '.') return false;
    for (const char c : name) {
        const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                             (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
        if (!allowed) return false;
    }
    return true;
}

bool IsWalPosition(std::string_view text) {
    const size_t slash = text.find('/');
    if (slash == std::string_view::npos) return false;
    // Each half stands for 32 bits, hence at most 8 hex digits. A second slash lands in low and
    // fails there as a character that is not hex.
    const std::string_view high = text.substr(0, slash), low = text.substr(slash + 1);
    auto hex = [](std::string_view part) {
        if (part.empty() || part.size() > 8) return false;
        for (const char c : part)
            if (!IsHex(c)) return false;
        return true;
    };
    return hex(high) && hex(low);
}

std::optional<int64_t> ParseWhole(std::string_view text, int64_t low, int64_t high) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars skips no spaces and takes no plus sign, and it reports overflow as an error.
    // Stopping before the end means trailing text, as in 12x.
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    if (value < low || value > high) return std::nullopt;
    return value;
}

std::string_view BearerToken(std::string_view header) {
    constexpr std::string_view kScheme = "Bearer ";
    if (!header.starts_with(kScheme)) return {};
    // The result is a view into the header, so it must not outlive the text behind it.
    return header.substr(kScheme.size());
}

}  // namespace deflect::server
