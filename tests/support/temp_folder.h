#pragma once
// A fresh folder of a test's own under the system's temporary folder, removed with everything in
// it when the test is over.

#include <filesystem>
#include <string>

namespace deflect::testing {

class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "deflect-test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace deflect::testing
