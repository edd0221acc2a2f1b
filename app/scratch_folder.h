#pragma once
// A data folder of a run's own, under the system's temporary folder, for runs that must keep off
// the player's data: a watched solution, the level tools' replays.

#include <filesystem>
#include <string_view>

namespace deflect {

// A fresh name, prefix then random hex; the folder is made by whoever uses it.
std::filesystem::path ScratchFolder(std::string_view prefix);

}  // namespace deflect
