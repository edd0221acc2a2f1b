#pragma once
// Where the ghosts of best clears live: one file a level in the data folder's "ghosts" folder,
// written whole or not at all. A file that cannot be read is set aside with one log line and
// counts as no ghost, so the next clear makes a new one.

#include <filesystem>
#include <optional>
#include <string_view>

#include "game/rules/ghost_record.h"

namespace deflect {

std::filesystem::path GhostFile(const std::filesystem::path& dataDir, std::string_view scene);

// None when there is no file, or when it cannot be read: then it is set aside, with a log line.
std::optional<GhostRecord> LoadGhost(const std::filesystem::path& file);

// Through a file beside it and a rename, so a crash leaves the old ghost or the new one; a
// failure costs one log line.
void SaveGhost(const std::filesystem::path& file, const GhostRecord& record);

// Every level's ghost, for a reset of all data.
void ForgetGhosts(const std::filesystem::path& dataDir);

}  // namespace deflect
