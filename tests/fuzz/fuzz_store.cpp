#include "tests/fuzz/fuzz_store.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace deflect::testing {
namespace {

std::filesystem::path FuzzFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "deflect-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern;
}

struct FolderRemover {
    std::filesystem::path folder;
    ~FolderRemover() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

}  // namespace

SqliteSettingsStore& FuzzStore() {
    static FolderRemover folder{FuzzFolder()};
    static SqliteSettingsStore store(folder.folder);
    return store;
}

}  // namespace deflect::testing
