/*
 * Runs the game headless from a script and reads back what it wrote. Set stores into the data
 * folder that Run passes to the game, so it has to come before the run it is meant for. Run keeps
 * the final dump, from which Setting answers, while Events and LoadTimes go back to the trace file
 * at each call.
 */
#include "tests/support/scripted_run.h"

#include <gtest/gtest.h>

#include "tests/support/dump_reading.h"

namespace deflect::testing {
using nlohmann::json;

std::string At(double time, const std::string& action) {
    // to_string writes six decimals, so times are kept to the microsecond. The line end lets lines
    // be joined by plain concatenation.
    return "at " + std::to_string(time) + " " + action + "\n";
}

void ScriptedRun::Set(const std::string& key, const std::string& kind, const std::string& value) {
    const RunResult set = RunDeflect({"settings", "set", key, kind, value, "--data", Data()});
    EXPECT_EQ(set.exitCode, 0) << set.err;
}

std::string ScriptedRun::Dump(double time, const std::string& name) const {
    return At(time, "dump " + (dir / name).string());
}

void ScriptedRun::Run(const std::string& scene, const std::string& script, double seconds,
                      std::vector<std::string> extra) {
    // The file names are fixed and the data folder stays, so a second Run on the same object
    // replaces the script but starts from the same stored data.
    dir.Write("s.txt", script);
    std::vector<std::string> args = {"--headless", "--platform", platform};
    if (!scene.empty()) args.insert(args.end(), {"--scene", scene});
    for (const auto& [option, file] :
         {std::pair{"--script", "s.txt"}, {"--dump", "end.json"}, {"--trace", "t.jsonl"}})
        args.insert(args.end(), {option, (dir / file).string()});
    args.insert(args.end(), {"--data", Data(), "--seconds", std::to_string(seconds)});
    args.insert(args.end(), extra.begin(), extra.end());
    const RunResult result = RunDeflect(args);
    // ASSERT_EQ only returns from this function. The caller goes on, with the end dump still as it
    // was before the call.
    ASSERT_EQ(result.exitCode, 0) << result.err;
    end = dir.ReadJson("end.json");
}

json ScriptedRun::Setting(const std::string& key) const {
    // An unknown key gives a null value. The settings entry itself must be there, as indexing a
    // const json does not create it, so a Run has to have succeeded first.
    return end["settings"].value(key, json());
}

std::vector<json> ScriptedRun::Events(const std::string& type) const {
    return TraceEvents(dir / "t.jsonl", type);
}

std::vector<double> ScriptedRun::LoadTimes(const std::string& scene) const {
    std::vector<double> times;
    // A scene loaded again by a retry adds another time, so the size of the result is the number
    // of loads.
    for (const json& event : Events("scene-loaded"))
        if (event["scene"] == scene) times.push_back(event["realTime"]);
    return times;
}

int ScriptedRun::Services(const json& dump, const std::string& op) const {
    int count = 0;
    // Each comparison adds 1 or 0, which counts the calls that match.
    for (const json& call : dump["services"]) count += call["op"] == op;
    return count;
}

bool Active(const json& dump, const std::string& name) {
    return DumpedObject(dump, name)["active"];
}

bool Interactable(const json& dump, const std::string& name) {
    return DumpedFields(dump, name, "Button")["interactable"];
}

std::string Label(const json& dump, const std::string& name) {
    return DumpedFields(dump, name, "Text")["text"];
}

}  // namespace deflect::testing
