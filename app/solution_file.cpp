/*
 * Reads and writes the two comment lines that open a solution script. Both readers pick their line
 * by index and accept it only when the fixed prefix and one whole number fill it; the writer
 * builds from the same prefixes, so a difficulty of 0 to 2 and any seed read back as written.
 */
#include "app/solution_file.h"

#include <charconv>

namespace deflect {
namespace {
constexpr std::string_view kDifficulty = "# difficulty: ";
constexpr std::string_view kSeed = "# seed: ";

// Counts lines from 0. A text with too few lines gives an empty view, which then fails the prefix
// test in Stated.
std::string_view Line(std::string_view text, int index) {
    for (; index > 0; --index) {
        const size_t end = text.find('\n');
        if (end == std::string_view::npos) return {};
        text.remove_prefix(end + 1);
    }
    std::string_view line = text.substr(0, text.find('\n'));
    // With CRLF endings the '\r' would stay behind the number and make Stated refuse the line.
    if (line.ends_with('\r')) line.remove_suffix(1);
    return line;
}

// The whole number after the prefix, when it is the whole rest of the line.
template <class Number>
std::optional<Number> Stated(std::string_view line, std::string_view prefix) {
    if (!line.starts_with(prefix)) return std::nullopt;
    const std::string_view rest = line.substr(prefix.size());
    Number value{};
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    // "# seed: 12x" stops at the x and is refused, as is a number too large for the type.
    if (error != std::errc() || end != rest.data() + rest.size()) return std::nullopt;
    return value;
}
}  // namespace

std::filesystem::path SolutionFile(const std::filesystem::path& dataRoot, std::string_view level) {
    return dataRoot / "scenes" / "solutions" / (std::string(level) + ".script");
}

std::optional<int> SolutionDifficulty(std::string_view scriptText) {
    const std::optional<int> difficulty = Stated<int>(Line(scriptText, 0), kDifficulty);
    if (!difficulty || *difficulty < 0 || *difficulty > 2) return std::nullopt;
    return difficulty;
}

std::optional<uint64_t> SolutionSeed(std::string_view scriptText) {
    return Stated<uint64_t>(Line(scriptText, 1), kSeed);
}

std::string SolutionHeader(int difficulty, uint64_t seed) {
    return std::string(kDifficulty) + std::to_string(difficulty) + "\n" + std::string(kSeed) +
           std::to_string(seed) + "\n";
}

}  // namespace deflect
