#include "platform/sdl/window_loop.h"

#include <algorithm>
#include <memory>

#include <SDL.h>

#include "platform/engine.h"
#include "platform/sdl/frame_surface.h"
#include "platform/sdl/window.h"
#include "platform/sdl/window_input.h"
#include "platform/shared/debug_overlay.h"
#include "platform/shared/script_runner.h"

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

class Pacer {
public:
    explicit Pacer(Window& window) : window_(window) {}

    // The game's target frame rate: -1 (or none) follows the display through vsync.
    void Follow(int targetFrameRate) {
        if (targetFrameRate == target_) return;
        target_ = targetFrameRate;
        window_.SetVsync(target_ <= 0);
        budget_ = 1.0 / (target_ > 0 ? target_ : window_.RefreshRate());
    }
    // Sleeps out what is left of the frame; with vsync on, presenting has mostly waited already.
    void Wait(double frameStart) const {
        const double left = budget_ - (Seconds() - frameStart);
        if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000));
    }

private:
    Window& window_;
    int target_ = 0;
    double budget_ = 1.0 / 60;
};

}  // namespace

long WindowLoop::Run(Engine& engine, Window& window) {
    std::unique_ptr<FrameSurface> frame;
    WindowInput input;
    Pacer pacer(window);
    DebugOverlay overlay;
    long frames = 0;
    double last = Seconds();
    for (bool open = true; open;) {
        const double frameStart = Seconds();
        pacer.Follow(engine.app().targetFrameRate);
        MatchFrame(frame, window, engine);
        const PointerMapping mapping = MappingOf(window, frame->width(), frame->height());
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
        const double delta = std::min(frameStart - last, kMaxFrameSeconds);
        last = frameStart;
        if (script) script->BeforeFrame(engine.time().realtimeSinceStartup + delta);
        engine.RunFrame(delta);
        if (script) script->AfterFrame();
        ++frames;

        frame->renderer().SetHover(input.Hover());
        // The mouse where it rests, else where the pointer last was (a finger).
        const Vec2 pointer = input.Hover().value_or(engine.input().PointerPosition());
        frame->renderer().SetOverlay(overlay.Shown() ? overlay.Lines(engine, pointer)
                                                     : std::vector<std::string>{});
        frame->Draw(engine);
        // Before presenting, which may wait for the display.
        overlay.FrameTook(delta, Seconds() - frameStart);
        window.Present(frame->surface());

        if (engine.app().quitRequested) open = false;
        if (stopAt && engine.time().realtimeSinceStartup >= *stopAt - 1e-9) open = false;
        if (open) pacer.Wait(frameStart);
    }
    return frames;
}

}  // namespace deflect
