/*
 * Locates the game's data by testing for a scenes directory relative to the executable.
 */
#include "platform/engine/data_root.h"

namespace deflect {
namespace {
bool HoldsScenes(const std::filesystem::path& root) {
    std::error_code error;
    // Passing an error code makes a failed check count as false instead of throwing.
    return std::filesystem::is_directory(root / "scenes", error);
}
}  // namespace

std::filesystem::path RunningExecutable() {
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : exe;
}

std::filesystem::path FindDataRoot(const std::filesystem::path& exe) {
    if (!exe.empty()) {
        // For /opt/game/bin/deflect this gives /opt/game/share/deflect once normalised.
        const std::filesystem::path installed = exe.parent_path() / ".." / "share" / "deflect";
        if (HoldsScenes(installed)) return installed.lexically_normal();
    }
    return DEFLECT_SOURCE_DATA_DIR;
}

}  // namespace deflect
