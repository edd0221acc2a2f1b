/*
 * Draws two 32-bit numbers for the name, each padded to eight hex digits.
 */
#include "app/scratch_folder.h"

#include <random>

#include <fmt/format.h>

namespace deflect {

std::filesystem::path ScratchFolder(std::string_view prefix) {
    std::random_device device;
    return std::filesystem::temp_directory_path() /
           fmt::format("{}-{:08x}{:08x}", prefix, device(), device());
}

}  // namespace deflect
