#pragma once
// The headless loop: whole frames on a virtual clock, as fast as the machine goes, so a run
// always sees the same frame times.

#include <optional>

#include "platform/frame_loop/frame_clock.h"

namespace deflect {

class Engine;
class ScriptRunner;
struct Script;

class HeadlessRunner {
public:
    static constexpr int kFramesPerSecond = FrameClock::kFramesPerSecond;
    static constexpr double kFrameSeconds = FrameClock::kFrameSeconds;

    // How many frames a run lasts: --seconds when given; else one second past the script's last
    // line; else a single frame.
    static long FrameCount(std::optional<double> seconds, const Script* script);

    HeadlessRunner(Engine& engine, ScriptRunner* script) : engine_(engine), script_(script) {}

    // Runs frames until the engine has run so many or the game asks to quit; returns the
    // frames run.
    long Run(long frames);

private:
    Engine& engine_;
    ScriptRunner* script_;
};

}  // namespace deflect
