#pragma once
// The windowed frame loop: real time, events in, one engine frame, the picture out, paced by
// the display (or by the game's target frame rate when it sets one).

#include <optional>

namespace deflect {

class Engine;
class ScriptRunner;
class Window;

struct WindowLoop {
    // A frame longer than this counts as this long, so a stall does not snowball.
    static constexpr double kMaxFrameSeconds = 0.1;

    std::optional<double> stopAt;      // seconds of real time; none: until closed
    ScriptRunner* script = nullptr;    // timed input, as in headless runs

    // Runs until the window closes, the game quits or stopAt passes; returns the frames run.
    long Run(Engine& engine, Window& window);
};

}  // namespace deflect
