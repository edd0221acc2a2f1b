#pragma once
// Floating-point numbers to and from text as <charconv> does it: the shortest text that reads
// back as the same number, and a plain decimal read whole. The browser build's C++ library lacks
// <charconv>'s floating-point overloads; there the portable ones below, made from strtod and fmt,
// stand in. Those are built everywhere, so tests hold them to <charconv>.

#include <charconv>

namespace deflect {

std::from_chars_result FloatFromChars(const char* first, const char* last, float& value);
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value);
std::to_chars_result FloatToChars(char* first, char* last, float value);
std::to_chars_result FloatToChars(char* first, char* last, double value);

// Named as <charconv>'s, so either set can be chosen by namespace.
namespace portable {
std::from_chars_result from_chars(const char* first, const char* last, float& value);
std::from_chars_result from_chars(const char* first, const char* last, double& value);
std::to_chars_result to_chars(char* first, char* last, float value);
std::to_chars_result to_chars(char* first, char* last, double value);
}  // namespace portable

}  // namespace deflect
