#include "tests/support/level_moments.h"

#include <stdexcept>

#include "tests/support/dump_reading.h"
#include "tests/support/run_deflect.h"

namespace deflect::testing {
namespace {
const std::filesystem::path kScenes = std::filesystem::path(DEFLECT_SOURCE_DIR) / "scenes";

// The clear tally steps its letter and fills its bar before the buttons take clicks; 4.4 s
// covers it at any grade. The death panel shows 0.5 s after the death; one frame more for it to
// be drawn and pressed.
constexpr double kTallySeconds = 4.4;
constexpr double kDeathPanelDelay = 0.5 + 1.0 / 60;

// The first event of that type in a run of the level at Hard with the script.
double FirstEvent(const std::string& level, const std::string& script, const std::string& type) {
    ScratchDir dir;
    dir.Write("s.txt", script);
    const std::string data = (dir / "data").string();
    RunDeflect({"settings", "set", "Difficulty", "int", "1", "--data", data});
    const RunResult run = RunDeflect({"--headless", "--scene", level, "--data", data, "--script",
                                      (dir / "s.txt").string(), "--seconds", "60", "--trace",
                                      (dir / "t.jsonl").string()});
    const std::vector<nlohmann::json> events = TraceEvents(dir / "t.jsonl", type);
    if (run.exitCode != 0 || events.empty())
        throw std::runtime_error(level + ": no " + type + " in its run: " + run.err);
    return events.front()["realTime"];
}
}  // namespace

std::string Solution(const std::string& level) {
    return ReadText(kScenes / "solutions" / (level + ".script"));
}

double ClearButtonsReady(const std::string& level) {
    return FirstEvent(level, Solution(level), "clear") + kTallySeconds;
}

double DeathOfABallLeftAlone(const std::string& level) {
    return FirstEvent(level, "", "death");
}

double DeathPanelShown(const std::string& level) {
    return DeathOfABallLeftAlone(level) + kDeathPanelDelay;
}

}  // namespace deflect::testing
