#pragma once
// The windowed frame loop: events in, the whole game frames that real time has made due (see
// FrameClock), the picture out when it differs from the one on screen (or the window lost it).
// On the desktop it then sleeps until the next frame is due; in the page the browser's
// animation frame calls each tick.

#include <memory>
#include <optional>

#include "platform/automation/debug_overlay.h"
#include "platform/frame_loop/frame_clock.h"
#include "platform/sdl/window_input.h"

namespace deflect {

class Engine;
class FrameSurface;
class ScriptRunner;
class Window;

class WindowLoop {
public:
    WindowLoop(Engine& engine, Window& window);
    ~WindowLoop();
    WindowLoop(const WindowLoop&) = delete;
    WindowLoop& operator=(const WindowLoop&) = delete;

    std::optional<long> stopAfterFrames;  // none: until closed
    ScriptRunner* script = nullptr;       // timed input, as in headless runs

    // The events since the last tick, the frames due, the picture shown when any ran. False once
    // the window is closed, the game quits or stopAfterFrames have run.
    bool Tick();
    // Ticks until the loop ends, sleeping between them; returns the frames run.
    long Run();
    // Pictures shown so far: a tick whose picture would look as the one on screen shows none.
    long Shown() const { return shown_; }

private:
    Engine& engine_;
    Window& window_;
    std::unique_ptr<FrameSurface> frame_;
    WindowInput input_;
    DebugOverlay overlay_;
    FrameClock clock_;
    double lastShown_;
    double lastFrames_;  // the last tick that ran game frames
    long shown_ = 0;
};

}  // namespace deflect
