/*
 * Rewrites the stored record in full, with the new level at its end; repeats are kept, so skipping
 * level 7 twice stores "7_7".
 */
#include "game/services/skipped_levels.h"

#include <fmt/format.h>

#include "game/rules/settings_keys.h"

namespace deflect {

std::string AppendSkippedLevel(std::string_view record, int level) {
    if (record.empty()) return fmt::format("{}", level);
    return fmt::format("{}_{}", record, level);
}

void RecordSkippedLevel(SettingsStore& settings, int level) {
    settings.SetString(keys::kSkippedLevels,
                       AppendSkippedLevel(settings.GetString(keys::kSkippedLevels, ""), level));
}

}  // namespace deflect
