#pragma once
// The files of a data folder as a player's disk or a curious player leaves them: read and written
// byte for byte, and edited with SQL behind the game's back.

#include <filesystem>
#include <string>
#include <vector>

namespace deflect::testing {

std::string ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, const std::string& bytes);

// The files in the folder whose names start with the prefix, in name order.
std::vector<std::filesystem::path> FilesStartingWith(const std::filesystem::path& folder,
                                                     const std::string& prefix);

// Runs the SQL on the database file through a connection of its own; throws when SQLite fails.
void ExecSql(const std::filesystem::path& database, const std::string& sql);

// From now on the settings table takes `writes` more writes, then fails every one as a full
// disk would ("database or disk is full"). A write undone with its transaction gives its room
// back.
void FillDiskAfter(const std::filesystem::path& database, int writes);

// SQLite's own verdict on the whole file: "ok" when every page and index is sound.
std::string IntegrityCheck(const std::filesystem::path& database);

}  // namespace deflect::testing
