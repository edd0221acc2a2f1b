/*
 * Answers from the scene's name first and from stored progress second. Front-end screens pass
 * outright, survival needs a saved record, and a numbered level passes through the record's grades
 * or else the skips. Names that fit none of these are refused.
 */
#include "app/web/link_scene.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "game/front_end/skipped_level_entrances.h"
#include "game/front_end/stage_select_grades.h"
#include "game/rules/level_number.h"
#include "game/rules/settings_keys.h"
#include "platform/settings/settings_store.h"

namespace deflect {
namespace {
// The stage select's basic levels.
constexpr int32_t kStages = 30;
constexpr std::array<std::string_view, 4> kFrontEnd = {"InitialScene", "TitleScreenScene",
                                                       "StageSelectScene", "Page_Options"};
}  // namespace

bool StageSelectOpens(SettingsStore& settings, std::string_view scene) {
    if (scene.empty() || std::find(kFrontEnd.begin(), kFrontEnd.end(), scene) != kFrontEnd.end())
        return true;
    const bool recorded = settings.HasKey(keys::kSaveData);
    if (scene == "SurvivalMode_0") return recorded;
    const std::optional<int> level = BasicLevelNumber(scene);
    // Rebuilding the name admits one spelling per level: "Level_7" can pass, "Level_07" cannot,
    // whatever number was read from it.
    if (!level || *level > kStages || scene != "Level_" + std::to_string(*level)) return false;
    if (*level == 1) return true;
    const std::vector<std::string> grades =
        StageSelectGrades(recorded ? settings.GetString(keys::kSaveData) : "", kStages);
    if (recorded && OpensNextLevel(grades[static_cast<size_t>(*level - 1)])) return true;
    // Looked up even without a saved record, since a skip alone can open a level.
    const std::vector<int32_t> skips =
        EntrancesOpenedBySkips(settings.GetString(keys::kSkippedLevels), kStages);
    return std::find(skips.begin(), skips.end(), *level) != skips.end();
}

}  // namespace deflect
