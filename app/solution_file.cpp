#include "app/solution_file.h"

#include <charconv>

namespace deflect {
namespace {
constexpr std::string_view kPrefix = "# difficulty: ";
}

std::filesystem::path SolutionFile(const std::filesystem::path& dataRoot, std::string_view level) {
    return dataRoot / "scenes" / "solutions" / (std::string(level) + ".script");
}

std::optional<int> SolutionDifficulty(std::string_view scriptText) {
    if (!scriptText.starts_with(kPrefix)) return std::nullopt;
    const std::string_view rest = scriptText.substr(kPrefix.size());
    int difficulty = -1;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), difficulty);
    const bool lineEnds = end == rest.data() + rest.size() || *end == '\n' || *end == '\r';
    if (error != std::errc() || !lineEnds || difficulty < 0 || difficulty > 2) return std::nullopt;
    return difficulty;
}

std::string SolutionHeader(int difficulty) {
    return std::string(kPrefix) + std::to_string(difficulty) + "\n";
}

}  // namespace deflect
