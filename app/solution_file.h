#pragma once
// A level's solution: the replay script under scenes/solutions/ whose first line states the
// stored difficulty it was found at ("# difficulty: N"). The watch mode, the checker and the
// solver all read and write this form.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace deflect {

// dataRoot/scenes/solutions/LEVEL.script
std::filesystem::path SolutionFile(const std::filesystem::path& dataRoot, std::string_view level);

// The difficulty the first line states, 0 to 2; empty when the first line is not that.
std::optional<int> SolutionDifficulty(std::string_view scriptText);

// The first line of a solution found at that difficulty.
std::string SolutionHeader(int difficulty);

}  // namespace deflect
