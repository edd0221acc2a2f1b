/*
 * Copies the content's starting times into a map by scene name; if a name came twice, the first
 * would stay.
 */
#include "game/rules/starting_times.h"

#include "content/levels.h"

namespace deflect {

std::map<std::string, float, std::less<>> TimeLimitsOfScenes() {
    std::map<std::string, float, std::less<>> times;
    for (const content::StartingTime& time : content::StartingTimes())
        times.emplace(time.scene, time.seconds);
    return times;
}

}  // namespace deflect
