/*
 * Makes a uniquely named folder under the system's temporary folder and deletes it with its
 * contents on destruction.
 */
#include "tests/support/temp_folder.h"

#include <cstdlib>
#include <stdexcept>

namespace deflect::testing {

TempFolder::TempFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp fills in the X's inside pattern itself, so pattern holds the real name only after
    // this call.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder " + pattern);
    path_ = pattern;
}

TempFolder::~TempFolder() {
    // The error_code overload reports a failed removal here instead of throwing out of a
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace deflect::testing
