#pragma once
// Runs the real game binary with arguments, as a player or a tool would, and collects what it
// printed and wrote.

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace deflect::testing {

struct RunResult {
    int exitCode = -1;  // 128 + the signal's number when a signal ended it
    std::string out, err;
    bool killed = false;  // ended by SIGKILL
};

// How a run is started: entries added to its environment ("NAME=value"), such as the kill
// switch's (kill_switch.cpp), which ends it as a player's crash or power button would.
struct ProcessControl {
    std::vector<std::string> environment;
};

RunResult RunDeflect(const std::vector<std::string>& args, const ProcessControl& control = {});
// Any program (argv[0] a path), started in workingFolder when one is given.
RunResult RunProgram(std::vector<std::string> argv, const std::filesystem::path& workingFolder = {},
                     const ProcessControl& control = {});
// Starts a program (argv[0] a path) with its output going to files, and returns its process id
// without waiting for it; `environment` comes on top of this process's own.
pid_t StartProgram(std::vector<std::string> argv, const std::filesystem::path& out,
                   const std::filesystem::path& err,
                   const std::filesystem::path& workingFolder = {},
                   const std::vector<std::string>& environment = {});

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
