/*
 * Builds the three-line text that sets each progress value a restore brought beside the one it
 * replaced. Both sides of a line go through the same helper, so an unset value reads as zero on
 * either side. Only the play log line has a second form.
 */
#include "game/front_end/restore_summary.h"

#include <fmt/format.h>

#include "game/front_end/stage_select_grades.h"
#include "game/rules/number_text.h"

namespace deflect {
namespace {

// "12 (5 A, 4 B, 3 C)".
std::string Cleared(const std::optional<std::string>& record, int32_t stages) {
    // A grade other than A, B or C adds to no counter, so the record "1:A, 2:B, 3:F" gives "2 (1
    // A, 1 B, 0 C)".
    int a = 0, b = 0, c = 0;
    for (const std::string& grade : StageSelectGrades(record.value_or(""), stages)) {
        a += grade == "A";
        b += grade == "B";
        c += grade == "C";
    }
    return fmt::format("{} ({} A, {} B, {} C)", a + b + c, a, b, c);
}

// Zero is written by hand because the grouped form writes nothing for it.
std::string Score(const std::optional<int32_t>& score, const Culture& culture) {
    const int64_t value = score.value_or(0);
    return value == 0 ? std::string("0") : GroupedWholeText(value, culture);
}

std::string Lines(const std::optional<int32_t>& lines) {
    const int32_t n = lines.value_or(0);
    return fmt::format("{} line{}", n, n == 1 ? "" : "s");
}

}  // namespace

std::string RestoreSummary(const ProgressValues& replaced, const ProgressValues& restored,
                           int32_t stages, const Culture& culture) {
    std::string text =
        fmt::format("Levels cleared: {}, was {}\n", Cleared(restored.saveData, stages),
                    Cleared(replaced.saveData, stages));
    text += fmt::format("Best score: {}, was {}\n", Score(restored.bestSurvivalModeScore, culture),
                        Score(replaced.bestSurvivalModeScore, culture));
    // The count decides the form, not the log's text.
    if (restored.theNumberOfPlayLogs)
        text += fmt::format("Play log: {}, was {}", Lines(restored.theNumberOfPlayLogs),
                            Lines(replaced.theNumberOfPlayLogs));
    else
        text += fmt::format("Play log: {} kept, the backup's could not be read",
                            Lines(replaced.theNumberOfPlayLogs));
    return text;
}

}  // namespace deflect
