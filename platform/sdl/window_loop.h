#pragma once
// The windowed frame loop: events in, the whole game frames that real time has made due (see
// FrameClock), the picture out; then it sleeps until the next frame is due.

#include <optional>

namespace deflect {

class Engine;
class ScriptRunner;
class Window;

struct WindowLoop {
    std::optional<long> stopAfterFrames;  // none: until closed
    ScriptRunner* script = nullptr;       // timed input, as in headless runs

    // Runs until the window closes, the game quits or stopAfterFrames have run; returns the
    // frames run.
    long Run(Engine& engine, Window& window);
};

}  // namespace deflect
