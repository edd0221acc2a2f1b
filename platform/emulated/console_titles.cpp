/*
 * Drops the kind prefix, turns underscores into spaces and raises the first letter of each word.
 */
#include "platform/emulated/console_titles.h"

#include <cctype>

namespace deflect {

std::string ConsoleTitle(std::string_view consoleName) {
    for (std::string_view kind : {"achievement_", "leaderboard_"})
        if (consoleName.starts_with(kind)) consoleName.remove_prefix(kind.size());
    std::string title;
    bool wordStart = true;
    for (char c : consoleName) {
        if (c == '_') {
            title += ' ';
            wordStart = true;
            continue;
        }
        // The cast to unsigned char is needed because toupper is undefined for negative char
        // values other than EOF.
        title += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        wordStart = false;
    }
    return title;
}

}  // namespace deflect
