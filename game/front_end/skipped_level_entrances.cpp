/*
 * Splits the skip record at its underscores and turns the pieces into level numbers or the
 * entrances they open.
 */
#include "game/front_end/skipped_level_entrances.h"

#include <algorithm>
#include <charconv>

namespace deflect {
namespace {
bool ParseLevel(std::string_view piece, int32_t& level) {
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), level);
    return !piece.empty() && error == std::errc() && end == piece.data() + piece.size();
}
}  // namespace

std::vector<int32_t> SkippedLevelNumbers(std::string_view record, int32_t stages) {
    std::vector<int32_t> levels;
    // For "3_7" the pieces start at 0 and 2, and the next start, 4, is past the size of 3, which
    // ends the loop. An empty record gets one pass with an empty piece, which is refused.
    for (size_t start = 0; start <= record.size();) {
        const size_t underscore = std::min(record.find('_', start), record.size());
        int32_t level = 0;
        if (ParseLevel(record.substr(start, underscore - start), level) && level >= 1 &&
            level <= stages)
            levels.push_back(level);
        start = underscore + 1;
    }
    return levels;
}

std::vector<int32_t> EntrancesOpenedBySkips(std::string_view record, int32_t stages) {
    std::vector<int32_t> entrances;
    for (int32_t level : SkippedLevelNumbers(record, stages))
        if (level < stages) entrances.push_back(level + 1);
    return entrances;
}

}  // namespace deflect
