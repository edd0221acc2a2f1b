/*
 * Maps a scene to a path, and loads, saves or deletes the ghosts found there. The text format is
 * left to GhostText and ReadGhostText; this code handles only the disk. Saving goes through a
 * second file that replaces the first by rename, and loading moves a file that does not parse out
 * of the way, so the next load finds none.
 */
#include "game/rules/ghost_files.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include <fmt/format.h>

#include "platform/files/set_aside.h"
#include "platform/log/log.h"

namespace deflect {
namespace {
constexpr const char* kFolder = "ghosts";

// Moved out of the way rather than read again at every attempt: said once, kept for a look.
void SetAsideUnreadable(const std::filesystem::path& file, std::string_view problem) {
    // The catch also takes std::filesystem::filesystem_error, which derives from
    // std::runtime_error.
    try {
        const std::filesystem::path aside = SetAside(file, SetAsideStamp());
        Log::Write(
            fmt::format("ghost: {} cannot be read ({}); moved it to {}, and the next "
                        "clear makes a new one",
                        file.string(), problem, aside.string()));
    } catch (const std::runtime_error& error) {
        Log::Write(fmt::format("ghost: {} cannot be read ({}) nor moved ({}); it is left out",
                               file.string(), problem, error.what()));
    }
}

}  // namespace

std::filesystem::path GhostFile(const std::filesystem::path& dataDir, std::string_view scene) {
    return dataDir / kFolder / (std::string(scene) + ".ghost");
}

std::optional<GhostRecord> LoadGhost(const std::filesystem::path& file) {
    std::ostringstream text;
    {
        // The inner scope closes the file before SetAsideUnreadable may move it; Windows can
        // refuse to rename an open file.
        std::ifstream in(file, std::ios::binary);
        if (!in) return std::nullopt;
        text << in.rdbuf();
    }
    GhostReading reading = ReadGhostText(text.str());
    if (!reading.record) SetAsideUnreadable(file, reading.problem);
    return std::move(reading.record);
}

void SaveGhost(const std::filesystem::path& file, const GhostRecord& record) {
    std::error_code error;
    // The error is not looked at here: without the folder the open below fails, and that is
    // logged.
    std::filesystem::create_directories(file.parent_path(), error);
    const std::filesystem::path next = file.string() + ".new";
    {
        std::ofstream out(next, std::ios::binary | std::ios::trunc);
        out << GhostText(record);
        // Without the flush, a full disk might show only when the stream closes, after the test
        // below.
        out.flush();
        if (!out) {
            Log::Write(fmt::format("ghost: cannot write {}", next.string()));
            return;
        }
    }
    // Runs after the scope has closed the new file, and sets error afresh, whatever the folder
    // call left in it.
    std::filesystem::rename(next, file, error);
    if (error)
        Log::Write(fmt::format("ghost: cannot write {}: {}", file.string(), error.message()));
}

void ForgetGhosts(const std::filesystem::path& dataDir) {
    std::error_code error;
    std::filesystem::remove_all(dataDir / kFolder, error);
}

}  // namespace deflect
