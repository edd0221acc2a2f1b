#include "game/rules/ghost_files.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include <fmt/format.h>

#include "platform/log.h"

namespace deflect {
namespace {
constexpr const char* kFolder = "ghosts";
}  // namespace

std::filesystem::path GhostFile(const std::filesystem::path& dataDir, std::string_view scene) {
    return dataDir / kFolder / (std::string(scene) + ".ghost");
}

std::optional<GhostRecord> LoadGhost(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    GhostReading reading = ReadGhostText(text.str());
    if (!reading.record)
        Log::Write(
            fmt::format("ghost: {} cannot be read ({}); it is left out, and the next clear "
                        "replaces it",
                        file.string(), reading.problem));
    return std::move(reading.record);
}

void SaveGhost(const std::filesystem::path& file, const GhostRecord& record) {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    const std::filesystem::path next = file.string() + ".new";
    {
        std::ofstream out(next, std::ios::binary | std::ios::trunc);
        out << GhostText(record);
        out.flush();
        if (!out) {
            Log::Write(fmt::format("ghost: cannot write {}", next.string()));
            return;
        }
    }
    std::filesystem::rename(next, file, error);
    if (error)
        Log::Write(fmt::format("ghost: cannot write {}: {}", file.string(), error.message()));
}

void ForgetGhosts(const std::filesystem::path& dataDir) {
    std::error_code error;
    std::filesystem::remove_all(dataDir / kFolder, error);
}

}  // namespace deflect
