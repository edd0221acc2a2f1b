/*
 * Keeps the best grade of each level in one string and rebuilds that string when a clear beats the
 * stored grade. SavePlayData checks the scene's level number, reads the record and stores what
 * MergeGrade returns. MergeGrade compares through SlotGrade and GradeBeats and writes the new text
 * with Slots. Pieces are found by counting "_", so neither the stamp nor a grade may contain one.
 */
#include "game/rules/progress_record.h"

#include <array>

#include <fmt/format.h>

#include "game/rules/level_number.h"
#include "game/rules/settings_keys.h"
#include "platform/culture/culture.h"
#include "platform/log/log.h"
#include "platform/settings/settings_store.h"

namespace deflect {
namespace {
constexpr std::string_view kNotCleared = "F";

// Piece k of the text split at every "_", if there are that many.
std::optional<std::string_view> Piece(std::string_view text, int32_t k) {
    size_t start = 0;
    for (int32_t i = 0; i < k; ++i) {
        const size_t underscore = text.find('_', start);
        if (underscore == std::string_view::npos) return std::nullopt;
        start = underscore + 1;
    }
    // For the last piece find gives npos, and the length then reaches past the end, which substr
    // cuts off. In "s_1:B_2:F" piece 1 starts at 2, the next "_" is at 5, and the result is "1:B".
    return text.substr(start, text.find('_', start) - start);
}

int Rank(std::string_view grade) {
    static constexpr std::array<std::string_view, 4> kOrder = {"F", "C", "B", "A"};
    for (size_t i = 0; i < kOrder.size(); ++i)
        if (grade == kOrder[i]) return static_cast<int>(i);
    // Below every real grade; GradeBeats relies on this for text it does not know.
    return -1;
}

std::string Slots(int32_t stages, int32_t level, std::string_view grade,
                  const std::optional<std::string>& old) {
    std::string text;
    for (int32_t k = 1; k <= stages; ++k) {
        const std::string kept =
            old ? SlotGrade(*old, k).value_or(std::string(kNotCleared)) : std::string(kNotCleared);
        // Three stages with a B in level 2 and no old record give "_1:F_2:B_3:F". Only slots 1 to
        // stages are written, so a larger stages adds F slots to an old record.
        text += fmt::format("_{}:{}", k, k == level ? std::string(grade) : kept);
    }
    return text;
}
}  // namespace

std::string RecordStamp(LocalClock::LocalTime now) {
    // The invariant culture keeps the stamp the same whatever culture the game shows.
    return FormatLocalTime(now, "yyyy|MM|dd|HH|mm|ss", InvariantCulture());
}

std::optional<std::string> SlotGrade(std::string_view record, int32_t k) {
    const std::optional<std::string_view> piece = Piece(record, k);
    if (!piece) return std::nullopt;
    const size_t colon = piece->find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::string_view grade = piece->substr(colon + 1);
    // The grade ends at a second colon, if there is one: "1:B:x" gives "B".
    return std::string(grade.substr(0, grade.find(':')));
}

bool GradeBeats(std::string_view grade, std::string_view current) {
    const int currentRank = Rank(current);
    // An equal grade does not beat the current one. An unknown current grade has rank -1 and is
    // kept as it stands.
    return currentRank >= 0 && Rank(grade) > currentRank;
}

std::string MergeGrade(const std::optional<std::string>& stored, int32_t level,
                       std::string_view grade, int32_t stages, std::string_view stamp) {
    // The first clear builds a record even when its grade is F.
    if (!stored) return std::string(stamp) + Slots(stages, level, grade, std::nullopt);
    const std::string current = SlotGrade(*stored, level).value_or(std::string(kNotCleared));
    if (!GradeBeats(grade, current)) return *stored;
    return std::string(stamp) + Slots(stages, level, grade, stored);
}

void SavePlayData(SettingsStore& settings, std::string_view sceneName, std::string_view grade,
                  int32_t stages, LocalClock::LocalTime now) {
    const std::optional<int> level = LevelNumber(sceneName);
    // Slots start at 1, so survival mode, whose scene name gives 0, stops here.
    if (!level || *level < 1 || *level > stages) {
        Log::Write(fmt::format("scene '{}' is not a level from 1 to {}: no progress to record",
                               sceneName, stages));
        return;
    }
    std::optional<std::string> stored;
    // The key is tested first because MergeGrade needs nullopt, not some default text, to start a
    // fresh record.
    if (settings.HasKey(keys::kSaveData)) stored = settings.GetString(keys::kSaveData);
    settings.SetString(keys::kSaveData,
                       MergeGrade(stored, *level, grade, stages, RecordStamp(now)));
}

}  // namespace deflect
