#pragma once
// Runs the real game binary with arguments, as a player or a tool would, and collects what it
// printed and wrote.

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace deflect::testing {

struct RunResult {
    int exitCode = -1;
    std::string out, err;
};

RunResult RunDeflect(const std::vector<std::string>& args);
// Any program (argv[0] a path), started in workingFolder when one is given.
RunResult RunProgram(std::vector<std::string> argv,
                     const std::filesystem::path& workingFolder = {});

// A fresh folder for one test's data, dumps and scripts; removed afterwards.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    void Write(const std::string& name, const std::string& text) const;
    nlohmann::json ReadJson(const std::string& name) const;

private:
    std::filesystem::path path_;
};

}  // namespace deflect::testing
