#pragma once
// `deflect settings ...`: read and edit the stored settings from the command line.

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace deflect {

// args are the words after `settings`: list | get KEY | set KEY KIND VALUE | delete KEY |
// delete-all. Returns 0 on success, 1 when `get` finds nothing, 2 for bad arguments (the store
// is then not touched), 3 when the store cannot be opened or a change cannot be saved and 4 when
// `get` finds values that cannot be opened and none that can. What the store logs goes to err.
// docs/settings.md has the details.
int RunSettingsCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir,
                       std::ostream& out, std::ostream& err);

}  // namespace deflect
