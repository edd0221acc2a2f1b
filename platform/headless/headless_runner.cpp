#include "platform/headless/headless_runner.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/shared/script_runner.h"

namespace deflect {
namespace {
// --seconds 3 must mean 180 frames, not 181 from a rounding hair.
constexpr double kFrameSlack = 1e-6;

long FramesFor(double seconds) {
    return std::max(
        1L, static_cast<long>(std::ceil(seconds * HeadlessRunner::kFramesPerSecond - kFrameSlack)));
}
}  // namespace

long HeadlessRunner::FrameCount(std::optional<double> seconds, const Script* script) {
    if (seconds) return FramesFor(*seconds);
    if (script && !script->lines.empty()) return FramesFor(script->EndTime() + 1);
    return 1;
}

long HeadlessRunner::Run(long frames, long firstFrame) {
    long frame = firstFrame - 1;
    while (frame < frames && !engine_.app().quitRequested) {
        ++frame;
        // The frame's time from its index, so a long run does not drift from the script's times.
        if (script_) script_->BeforeFrame(static_cast<double>(frame) / kFramesPerSecond);
        engine_.RunFrame(kFrameSeconds);
        if (script_) script_->AfterFrame();
    }
    return frame;
}

}  // namespace deflect
