#include "platform/web/animation_frame_loop.h"

#include <emscripten.h>

#include <memory>

namespace deflect {
namespace {

std::unique_ptr<std::function<bool()>> running;

void OnAnimationFrame() {
    if ((*running)()) return;
    emscripten_cancel_main_loop();
}

}  // namespace

void RunOnAnimationFrames(std::function<bool()> tick) {
    running = std::make_unique<std::function<bool()>>(std::move(tick));
    // 0 frames a second: requestAnimationFrame; no simulated endless loop, so main returns.
    emscripten_set_main_loop(OnAnimationFrame, 0, false);
}

}  // namespace deflect
