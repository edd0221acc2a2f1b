#pragma once
// The headless loop: a virtual clock at 60 frames per second, so a run takes as long as the
// machine needs and always sees the same frame times.

#include <optional>

namespace deflect {

class Engine;
class ScriptRunner;
struct Script;

class HeadlessRunner {
public:
    static constexpr int kFramesPerSecond = 60;
    static constexpr double kFrameSeconds = 1.0 / kFramesPerSecond;

    // How many frames a run lasts: --seconds when given; else one second past the script's last
    // line; else a single frame.
    static long FrameCount(std::optional<double> seconds, const Script* script);

    HeadlessRunner(Engine& engine, ScriptRunner* script) : engine_(engine), script_(script) {}

    // Runs frames firstFrame..frames (counting from 1) until the count is reached or the game
    // asks to quit; returns the last frame run.
    long Run(long frames, long firstFrame = 1);

private:
    Engine& engine_;
    ScriptRunner* script_;
};

}  // namespace deflect
