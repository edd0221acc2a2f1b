/*
 * Formats a clear as one line of text and puts it in front of the lines already stored, keeping
 * their count in a second setting.
 */
#include "game/rules/play_log.h"

#include <cmath>

#include "game/rules/level_number.h"
#include "game/rules/number_text.h"
#include "game/rules/settings_keys.h"
#include "game/rules/stored_count.h"
#include "platform/settings/settings_store.h"

namespace deflect {

std::string PlayLogLine(LocalClock::LocalTime now, std::string_view sceneName,
                        std::string_view grade, float timeLeft, const Culture& culture) {
    std::string line = "[";
    line += FormatLocalTime(now, "yyyy. MM. dd. HH : mm : ss", culture);
    line += "] Level ";
    line += LevelNumberText(sceneName);
    line += ", Grade ";
    line += grade;
    line += ", ";
    // Rounded up first, so 16.2 is written as "17" without decimals.
    line += FloatDisplayText(std::ceil(timeLeft));
    line += " seconds left.\n";
    return line;
}

void SavePlayLogs(SettingsStore& settings, std::string_view sceneName, std::string_view grade,
                  float timeLeft, LocalClock::LocalTime now, const Culture& culture) {
    const std::string line = PlayLogLine(now, sceneName, grade, timeLeft, culture);
    // The log's own key decides: without it the count starts again at 1, whatever was stored.
    if (!settings.HasKey(keys::kPlayLogs)) {
        settings.SetString(keys::kPlayLogs, line);
        settings.SetInt(keys::kTheNumberOfPlayLogs, 1);
        return;
    }
    // Each line brings its own line break, so the new one joins the old text with no separator.
    settings.SetString(keys::kPlayLogs, line + settings.GetString(keys::kPlayLogs));
    settings.SetInt(keys::kTheNumberOfPlayLogs,
                    CountedOnce(settings.GetInt(keys::kTheNumberOfPlayLogs)));
}

}  // namespace deflect
