#include "platform/frame_loop/whole_frame.h"

#include "platform/automation/script_runner.h"
#include "platform/engine/engine.h"
#include "platform/frame_loop/frame_clock.h"

namespace deflect {

void RunWholeFrame(Engine& engine, ScriptRunner* script) {
    // The frame's time from its index, so a long run does not drift from the script's times.
    const long frame = engine.time().frameCount + 1;
    if (script) script->BeforeFrame(static_cast<double>(frame) / FrameClock::kFramesPerSecond);
    engine.RunFrame(FrameClock::kFrameSeconds);
    if (script) script->AfterFrame();
}

}  // namespace deflect
