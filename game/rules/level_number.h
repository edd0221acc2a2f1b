#pragma once
// A level's number comes from its scene name: the text after the first "_" ("Level_12" gives
// "12", "SurvivalMode_0" gives "0").

#include <optional>
#include <string_view>

namespace deflect {

// The piece after the first "_", up to a second "_" if there is one; empty without a "_".
std::string_view LevelNumberText(std::string_view sceneName);

// That piece as a decimal number; nullopt when it is not one (a scene such as "Prototype1").
std::optional<int> LevelNumber(std::string_view sceneName);

// The number of a basic level ("Level_12" gives 12); nullopt for survival and every other scene.
std::optional<int> BasicLevelNumber(std::string_view sceneName);

}  // namespace deflect
