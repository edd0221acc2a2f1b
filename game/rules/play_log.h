#pragma once
// The play log, stored under "PlayLogs": one line per clear, newest first, with its line count
// under "TheNumberOfPlayLogs".

#include <string>
#include <string_view>

#include "platform/culture/culture.h"
#include "platform/culture/local_clock.h"

namespace deflect {

class SettingsStore;

// "[yyyy. MM. dd. HH : mm : ss] Level 12, Grade B, 17 seconds left.\n", the colons being the
// culture's time separator and the seconds the time left rounded up.
std::string PlayLogLine(LocalClock::LocalTime now, std::string_view sceneName,
                        std::string_view grade, float timeLeft, const Culture& culture);

// Puts the line of a clear first in the stored log and counts it.
void SavePlayLogs(SettingsStore& settings, std::string_view sceneName, std::string_view grade,
                  float timeLeft, LocalClock::LocalTime now, const Culture& culture);

}  // namespace deflect
