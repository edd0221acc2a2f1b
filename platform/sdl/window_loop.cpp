#include "platform/sdl/window_loop.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <SDL.h>

#include "platform/engine/engine.h"
#include "platform/frame_loop/whole_frame.h"
#include "platform/sdl/frame_surface.h"
#include "platform/sdl/window.h"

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

// The picture's surface follows the window's size; true when it was made anew.
bool MatchFrame(std::unique_ptr<FrameSurface>& frame, const Window& window, Engine& engine) {
    int width = 0, height = 0;
    window.OutputSize(width, height);
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (frame && frame->width() == width && frame->height() == height) return false;
    frame = std::make_unique<FrameSurface>(width, height, engine.dataRoot());
    return true;
}

struct Events {
    bool open = true;          // false once the window is closed
    bool pictureLost = false;  // the window must be given its picture again
};

// The events queued since the last tick.
Events HandleEvents(WindowInput& input, const PointerMapping& mapping, Engine& engine,
                    Window& window, DebugOverlay& overlay) {
    Events events;
    for (SDL_Event event; SDL_PollEvent(&event);) {
        switch (input.Handle(event, mapping, engine.input())) {
            case WindowInput::Action::Quit:
                events.open = false;
                break;
            case WindowInput::Action::PictureLost:
                events.pictureLost = true;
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
    return events;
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

WindowLoop::WindowLoop(Engine& engine, Window& window)
    : engine_(engine), window_(window), clock_(Seconds()), lastShown_(Seconds()),
      lastFrames_(Seconds()) {}

WindowLoop::~WindowLoop() = default;

bool WindowLoop::Tick() {
    const double tickStart = Seconds();
    const bool newSurface = MatchFrame(frame_, window_, engine_);
    const PointerMapping mapping = MappingOf(window_, frame_->width(), frame_->height());
    const Events events = HandleEvents(input_, mapping, engine_, window_, overlay_);
    bool open = events.open;
    const int due = open ? clock_.FramesDue(tickStart) : 0;
    for (int i = 0; i < due && open; ++i) {
        RunWholeFrame(engine_, script);
        const bool stopped = stopAfterFrames && engine_.time().frameCount >= *stopAfterFrames;
        if (engine_.app().quitRequested || stopped) open = false;
    }
    if (due == 0 && !events.pictureLost && !newSurface) return open;
    frame_->renderer().SetHover(input_.Hover());
    // The mouse where it rests, else where the pointer last was (a finger).
    const Vec2 pointer = input_.Hover().value_or(engine_.input().PointerPosition());
    frame_->renderer().SetOverlay(overlay_.Shown() ? overlay_.Lines(engine_, pointer)
                                                   : std::vector<std::string>{});
    const bool drawn = frame_->Draw(engine_);
    if (due > 0) {
        // Before presenting, which may wait for the display.
        overlay_.FrameTook(tickStart - lastFrames_, Seconds() - tickStart);
        lastFrames_ = tickStart;
    }
    // A picture like the one on screen is not shown again, unless the window lost it.
    if (!drawn && !events.pictureLost) return open;
    lastShown_ = tickStart;
    window_.Present(frame_->surface());
    ++shown_;
    return open;
}

long WindowLoop::Run() {
    Pacer pacer(window_);
    for (bool open = true; open;) {
        pacer.Follow(engine_.app().targetFrameRate);
        const long shownBefore = shown_;
        open = Tick();
        if (shown_ != shownBefore) pacer.Shown(lastShown_);
        if (open) pacer.WaitFor(clock_.NextFrameAt());
    }
    return engine_.time().frameCount;
}

}  // namespace deflect
