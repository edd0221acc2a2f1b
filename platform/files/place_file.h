#pragma once
// Putting a finished file in place under its final name, all at once and without replacing a
// file that is already there: a reader sees either nothing or the whole file.

#include <filesystem>

namespace deflect {

// Gives `from` the name `to` and removes the name `from`. Returns false, changing nothing, when
// `to` exists. Throws std::runtime_error naming both when the file system refuses otherwise.
bool PlaceWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

// Makes the names in the folder (a file just placed, one just moved away) survive a power cut.
void SyncFolder(const std::filesystem::path& folder);

}  // namespace deflect
