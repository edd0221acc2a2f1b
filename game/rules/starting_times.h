#pragma once
// The seconds each level starts with; in survival mode, the starting score.

#include <map>
#include <string>
#include <string_view>

namespace deflect {

std::map<std::string, float, std::less<>> TimeLimitsOfScenes();

}  // namespace deflect
