/*
 * Works out how many frames a run lasts and steps the engine through them.
 */
#include "platform/headless/headless_runner.h"

#include "platform/automation/script.h"
#include "platform/engine/engine.h"
#include "platform/frame_loop/whole_frame.h"

namespace deflect {

long HeadlessRunner::FrameCount(std::optional<double> seconds, const Script* script) {
    if (seconds) return FrameClock::FramesIn(*seconds);
    // A script ending at 2 s gives FramesIn(3), 180 frames.
    if (script && !script->lines.empty()) return FrameClock::FramesIn(script->EndTime() + 1);
    return 1;
}

long HeadlessRunner::Run(long frames) {
    // The limit is on the engine's total, so frames run before this call count too.
    while (engine_.time().frameCount < frames && !engine_.app().quitRequested)
        RunWholeFrame(engine_, script_);
    return engine_.time().frameCount;
}

}  // namespace deflect
