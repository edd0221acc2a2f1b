/*
 * Finds the two font weights by file name in an ordered list of folders, where the first folder
 * holding a file wins, separately for each weight.
 */
#include "platform/drawing/font_files.h"

namespace deflect {
namespace {
constexpr const char* kRegular = "DejaVuSans.ttf";
constexpr const char* kBold = "DejaVuSans-Bold.ttf";

std::filesystem::path FirstWith(const std::vector<std::filesystem::path>& folders,
                                const char* name) {
    for (const auto& folder : folders) {
        std::error_code error;
        // With an error code passed in, a folder that is missing or can't be read counts as a miss
        // instead of throwing.
        if (std::filesystem::is_regular_file(folder / name, error)) return folder / name;
    }
    return {};
}
}  // namespace

std::vector<std::filesystem::path> FontFolders(const std::filesystem::path& dataRoot) {
    return {dataRoot / "assets" / "fonts", "/usr/share/fonts/truetype/dejavu",
            "/usr/share/fonts/dejavu", "/usr/local/share/fonts"};
}

FontFiles FindFontFiles(const std::vector<std::filesystem::path>& folders) {
    FontFiles files{FirstWith(folders, kRegular), FirstWith(folders, kBold)};
    // Without a regular file either, both paths stay empty.
    if (files.bold.empty()) files.bold = files.regular;
    return files;
}

}  // namespace deflect
