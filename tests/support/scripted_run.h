#pragma once
// One scripted headless run of the game in its own data folder, with stored settings written
// first, and what it left behind: the dump at its end, dumps its script asked for, the trace.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/run_deflect.h"

namespace deflect::testing {

// "at 1.500000 click BtPause\n".
std::string At(double time, const std::string& action);

class ScriptedRun {
public:
    void Set(const std::string& key, const std::string& kind, const std::string& value);
    // A script line that dumps the state to that file of the run's folder.
    std::string Dump(double time, const std::string& name) const;
    // Runs the script for that many seconds and keeps the last dump; asserts a clean end. An
    // empty scene starts the game as a player does, at the title.
    void Run(const std::string& scene, const std::string& script, double seconds,
             std::vector<std::string> extra = {});
    nlohmann::json Read(const std::string& name) const { return dir.ReadJson(name); }
    nlohmann::json Setting(const std::string& key) const;
    std::vector<nlohmann::json> Events(const std::string& type) const;
    // When each load of the scene took effect, in real seconds.
    std::vector<double> LoadTimes(const std::string& scene) const;
    int Services(const nlohmann::json& dump, const std::string& op) const;
    std::string Data() const { return (dir / "data").string(); }

    std::string platform = "android";
    ScratchDir dir;
    nlohmann::json end;
};

bool Active(const nlohmann::json& dump, const std::string& name);
bool Interactable(const nlohmann::json& dump, const std::string& name);
std::string Label(const nlohmann::json& dump, const std::string& name);

}  // namespace deflect::testing
