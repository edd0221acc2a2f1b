/*
 * Writes a small level and a configuration into the test's folder, then runs the game on them
 * headless and returns its result. Both files must be written before the run, because the command
 * line names them.
 */
#include "tests/support/time_out_level.h"

namespace deflect::testing {
namespace {
// Zero gravity and a zero start speed keep the ball from drifting off, so the countdown is what
// ends its play.
constexpr const char* kTimeOutLevel = R"({"name": "Level_12", "objects": [
  {"name": "Player", "tag": "Players", "components": [
    {"type": "CircleCollider", "radius": 0.15}, {"type": "MovingBody"},
    {"type": "Player", "gravity": 0, "timeLimitReference": "@TextTimeLeft"}]},
  {"name": "StartHole", "components": [
    {"type": "StartHole", "lrStartSpeed": 0, "playerReference": "@Player"}]},
  {"prefab": "TextTimeLeft", "name": "TextTimeLeft", "components": [
    {"type": "TimeLimit", "playerReference": "@Player", "playerScriptReference": "@Player"}]}
]})";
}  // namespace

RunResult RunTimeOutLevel(const ScratchDir& dir, const std::string& config, double seconds) {
    dir.Write("Level_12.json", kTimeOutLevel);
    dir.Write("c.toml", config);
    return RunDeflect({"--headless", "--scene-file", (dir / "Level_12.json").string(), "--config",
                       (dir / "c.toml").string(), "--seconds", std::to_string(seconds), "--data",
                       (dir / "data").string(), "--dump", (dir / "d.json").string()});
}

}  // namespace deflect::testing
