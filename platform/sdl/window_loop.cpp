#include "platform/sdl/window_loop.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <SDL.h>

#include "platform/engine.h"
#include "platform/sdl/frame_surface.h"
#include "platform/sdl/window.h"
#include "platform/sdl/window_input.h"
#include "platform/shared/debug_overlay.h"
#include "platform/shared/frame_clock.h"
#include "platform/shared/whole_frame.h"

namespace deflect {
namespace {

double Seconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

PointerMapping MappingOf(const Window& window, int outputWidth, int outputHeight) {
    const Vec2 unit = window.WindowToOutput({1, 1});
    return {Letterbox::Fit(outputWidth, outputHeight),
            {outputWidth / std::max(unit.x, 1e-6f), outputHeight / std::max(unit.y, 1e-6f)},
            unit};
}

// The picture's surface follows the window's size.
void MatchFrame(std::unique_ptr<FrameSurface>& frame, const Window& window, Engine& engine) {
    int width = 0, height = 0;
    window.OutputSize(width, height);
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (!frame || frame->width() != width || frame->height() != height)
        frame = std::make_unique<FrameSurface>(width, height, engine.dataRoot());
}

// The events queued since the last tick; false once the window is closed.
bool HandleEvents(WindowInput& input, const PointerMapping& mapping, Engine& engine, Window& window,
                  DebugOverlay& overlay) {
    bool open = true;
    for (SDL_Event event; SDL_PollEvent(&event);) {
        switch (input.Handle(event, mapping, engine.input())) {
            case WindowInput::Action::Quit:
                open = false;
                break;
            case WindowInput::Action::ToggleFullScreen:
                window.ToggleFullScreen();
                break;
            case WindowInput::Action::ToggleDebugOverlay:
                overlay.Toggle();
                break;
            case WindowInput::Action::None:
                break;
        }
    }
    return open;
}

// When the picture goes out. The game's frames keep to the frame clock whatever the display
// does; a positive target frame rate only shows fewer of them.
class Pacer {
public:
    explicit Pacer(Window& window) : window_(window) {}

    // The game's target frame rate: -1 (or none) follows the display through vsync.
    void Follow(int targetFrameRate) {
        if (targetFrameRate == target_) return;
        target_ = targetFrameRate;
        window_.SetVsync(target_ <= 0);
    }
    void Shown(double at) { lastShown_ = at; }
    // Sleeps until the next frame is due and, with a target rate, the next picture too.
    void WaitFor(double nextFrame) const {
        const double until =
            target_ > 0 ? std::max(nextFrame, lastShown_ + 1.0 / target_) : nextFrame;
        const double left = until - Seconds();
        if (left > 0) SDL_Delay(static_cast<Uint32>(std::ceil(left * 1000)));
    }

private:
    Window& window_;
    int target_ = 0;
    double lastShown_ = 0;
};

}  // namespace

long WindowLoop::Run(Engine& engine, Window& window) {
    std::unique_ptr<FrameSurface> frame;
    WindowInput input;
    Pacer pacer(window);
    DebugOverlay overlay;
    FrameClock clock(Seconds());
    double lastShown = Seconds();
    for (bool open = true; open;) {
        const double tickStart = Seconds();
        pacer.Follow(engine.app().targetFrameRate);
        MatchFrame(frame, window, engine);
        const PointerMapping mapping = MappingOf(window, frame->width(), frame->height());
        open = HandleEvents(input, mapping, engine, window, overlay);
        const int due = open ? clock.FramesDue(tickStart) : 0;
        for (int i = 0; i < due && open; ++i) {
            RunWholeFrame(engine, script);
            const bool stopped = stopAfterFrames && engine.time().frameCount >= *stopAfterFrames;
            if (engine.app().quitRequested || stopped) open = false;
        }
        if (due > 0) {
            frame->renderer().SetHover(input.Hover());
            // The mouse where it rests, else where the pointer last was (a finger).
            const Vec2 pointer = input.Hover().value_or(engine.input().PointerPosition());
            frame->renderer().SetOverlay(overlay.Shown() ? overlay.Lines(engine, pointer)
                                                         : std::vector<std::string>{});
            frame->Draw(engine);
            // Before presenting, which may wait for the display.
            overlay.FrameTook(tickStart - lastShown, Seconds() - tickStart);
            lastShown = tickStart;
            window.Present(frame->surface());
            pacer.Shown(tickStart);
        }
        if (open) pacer.WaitFor(clock.NextFrameAt());
    }
    return engine.time().frameCount;
}

}  // namespace deflect
