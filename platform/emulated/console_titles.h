#pragma once
// What the client's screens call the console's achievements and leaderboards: their names
// without the kind, in words ("achievement_first_rebound" reads "First Rebound").

#include <string>
#include <string_view>

namespace deflect {

std::string ConsoleTitle(std::string_view consoleName);

}  // namespace deflect
