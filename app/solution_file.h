#pragma once
// A level's solution: the replay script under scenes/solutions/ whose first line states the
// stored difficulty it was found at ("# difficulty: N"), and whose second states the seed of the
// random draws it was found with ("# seed: N"; the survival course's fragments depend on it).
// The watch mode, the checker and the solver all read and write this form.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace deflect {

// dataRoot/scenes/solutions/LEVEL.script
std::filesystem::path SolutionFile(const std::filesystem::path& dataRoot, std::string_view level);

// The difficulty the first line states, 0 to 2; empty when the first line is not that.
std::optional<int> SolutionDifficulty(std::string_view scriptText);
// The seed the second line states; empty when it states none.
std::optional<uint64_t> SolutionSeed(std::string_view scriptText);

// The two lines a solution found at that difficulty and seed opens with.
std::string SolutionHeader(int difficulty, uint64_t seed);

}  // namespace deflect
