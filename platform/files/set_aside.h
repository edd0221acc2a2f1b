#pragma once
// A data file that cannot be read (the settings, their key, the emulated cloud) is moved out of
// the game's way, never deleted or overwritten: what SQLite can still read of it, or the key
// that opens it, may be worth having later.

#include <filesystem>
#include <string>
#include <string_view>

namespace deflect {

// Now in UTC, "20260722T120501": sorts by time and holds no character a file name minds.
std::string SetAsideStamp();

// Moves the file, with SQLite's "-wal" and "-shm" companions when it has any, to the same name
// with "-unreadable-STAMP" before the extension ("settings.sqlite3" becomes
// "settings-unreadable-20260722T120501.sqlite3", its journal "...sqlite3-wal"), so a moved
// database still opens with its journal. A name that is taken is never replaced: "-2", "-3" and
// so on follow the stamp. Returns the file's new path; throws std::runtime_error when it cannot
// be moved.
std::filesystem::path SetAside(const std::filesystem::path& file, std::string_view stamp);

}  // namespace deflect
