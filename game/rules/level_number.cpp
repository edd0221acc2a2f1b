/*
 * Cuts the number out of a scene name in three stages, each built on the one before: the text, any
 * whole number, then a basic level's number from 1 up.
 */
#include "game/rules/level_number.h"

#include <charconv>

namespace deflect {

std::string_view LevelNumberText(std::string_view sceneName) {
    const size_t underscore = sceneName.find('_');
    if (underscore == std::string_view::npos) return {};
    const std::string_view rest = sceneName.substr(underscore + 1);
    return rest.substr(0, rest.find('_'));
}

std::optional<int> LevelNumber(std::string_view sceneName) {
    const std::string_view text = LevelNumberText(sceneName);
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // from_chars stops at the first character that does not fit, so the end check is what refuses
    // "12b".
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return number;
}

std::optional<int> BasicLevelNumber(std::string_view sceneName) {
    const std::optional<int> number = LevelNumber(sceneName);
    if (!sceneName.starts_with("Level_") || !number || *number < 1) return std::nullopt;
    return number;
}

}  // namespace deflect
