#pragma once
// How the stage select reads the skipped-level record ("SkippedLevels", "3_7"): every level
// skipped with a rewarded ad opens the entrance of the level after it, and its card is marked.

#include <cstdint>
#include <string_view>
#include <vector>

namespace deflect {

// The levels (1 to stages) the record names, in its order. A piece that is not a decimal
// number, or names no level, is passed over.
std::vector<int32_t> SkippedLevelNumbers(std::string_view record, int32_t stages);

// The entrances those skips open: the next level's, so a skip of the last level opens nothing.
std::vector<int32_t> EntrancesOpenedBySkips(std::string_view record, int32_t stages);

}  // namespace deflect
