#pragma once
// The game's one font, DejaVu Sans in two weights: from the data root's assets/fonts when it
// ships one, else where the system's fonts-dejavu-core package puts it.

#include <filesystem>
#include <vector>

namespace deflect {

struct FontFiles {
    std::filesystem::path regular;
    std::filesystem::path bold;  // the regular weight when no bold is found
    bool Found() const { return !regular.empty(); }
};

FontFiles FindFontFiles(const std::vector<std::filesystem::path>& folders);
// assets/fonts under the data root, then the system's DejaVu folders.
std::vector<std::filesystem::path> FontFolders(const std::filesystem::path& dataRoot);

}  // namespace deflect
