#pragma once
// How the stage select reads the level progress record: the grade of each level's slot, and
// which entrances the grades open. A record too short for a level, or a slot without ":", shows
// that level as not cleared: such a record can come back from a cloud restore.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace deflect {

// Index k (1 to stages) holds level k's grade, "F" for a missing or broken slot; index 0 holds
// no level.
std::vector<std::string> StageSelectGrades(std::string_view record, int32_t stages);

// A level is cleared by "A", "B" or "C"; anything else leaves the next entrance closed.
bool OpensNextLevel(std::string_view grade);

}  // namespace deflect
