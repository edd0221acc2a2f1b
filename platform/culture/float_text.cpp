/*
 * Converts floats and doubles to and from text, forwarding to a namespace chosen at compile time.
 * The portable set funnels into two templates: reading copies the text and hands it to the C
 * parser, writing goes through fmt. Both answer with a pointer and an error code, and a failed
 * read leaves the caller's value as it was.
 */
#include "platform/culture/float_text.h"

#include <cerrno>
#include <cstdlib>
#include <string>

#include <fmt/format.h>

namespace deflect {
namespace {

// What from_chars refuses and strtod takes: leading space or a '+'.
bool Refused(const char* first, const char* last) {
    return first == last || *first == '+' || *first == ' ' || (*first >= '\t' && *first <= '\r');
}

// from_chars reads a decimal only: of "0x10" just the "0", which strtod would take as hex.
const char* DecimalEnd(const char* first, const char* last) {
    // For "-0x10" the digits start after the sign, so the range ends after "-0" and the x stays
    // unread.
    const char* digits = *first == '-' ? first + 1 : first;
    const bool hex = last - digits >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
    return hex ? digits + 1 : last;
}

template <typename Number, typename Parse>
std::from_chars_result Read(const char* first, const char* last, Number& value, Parse parse) {
    if (Refused(first, last)) return {first, std::errc::invalid_argument};
    const std::string text(first, DecimalEnd(first, last));  // strtod wants a terminated string
    char* end = nullptr;
    // The parser sets errno on a range error but does not clear it on success, so an old ERANGE
    // would be taken for this call's.
    errno = 0;
    const Number number = parse(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    // Carries the stop position from the copy back to the caller's buffer: "1.5kg" stops at first
    // + 3.
    const char* at = first + (end - text.c_str());
    if (errno == ERANGE) return {at, std::errc::result_out_of_range};
    value = number;
    return {at, std::errc()};
}

template <typename Number>
std::to_chars_result Write(char* first, char* last, Number value) {
    const auto room = static_cast<size_t>(last - first);
    const auto written = fmt::format_to_n(first, room, "{}", value);
    // size is the length the whole text needs, even when the output was cut at room, so a larger
    // one means it did not fit.
    if (written.size > room) return {last, std::errc::value_too_large};
    return {written.out, std::errc()};
}

}  // namespace

namespace portable {

std::from_chars_result from_chars(const char* first, const char* last, float& value) {
    // strtof rounds once, straight to float; strtod followed by narrowing could round twice.
    return Read(first, last, value,
                [](const char* text, char** end) { return std::strtof(text, end); });
}
std::from_chars_result from_chars(const char* first, const char* last, double& value) {
    return Read(first, last, value,
                [](const char* text, char** end) { return std::strtod(text, end); });
}
std::to_chars_result to_chars(char* first, char* last, float value) {
    return Write(first, last, value);
}
std::to_chars_result to_chars(char* first, char* last, double value) {
    return Write(first, last, value);
}

}  // namespace portable

// <charconv> where the library has it.
#if defined(__cpp_lib_to_chars)
namespace chosen = std;
#else
namespace chosen = portable;
#endif

std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
    return chosen::from_chars(first, last, value);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value) {
    return chosen::from_chars(first, last, value);
}
std::to_chars_result FloatToChars(char* first, char* last, float value) {
    return chosen::to_chars(first, last, value);
}
std::to_chars_result FloatToChars(char* first, char* last, double value) {
    return chosen::to_chars(first, last, value);
}

}  // namespace deflect
