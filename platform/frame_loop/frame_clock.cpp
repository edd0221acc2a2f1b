#include "platform/frame_loop/frame_clock.h"

#include <algorithm>
#include <cmath>

namespace deflect {
namespace {
constexpr double kFrameSlack = 1e-6;

// Frame k falls due half a frame before (k - 1) frames have passed. A display at 60 Hz then
// ticks in the middle of each frame's window, so its jitter never makes one tick run no frame
// and the next two.
constexpr double kPhase = 0.5;
}  // namespace

long FrameClock::FramesIn(double seconds) {
    return std::max(1L, static_cast<long>(std::ceil(seconds * kFramesPerSecond - kFrameSlack)));
}

int FrameClock::FramesDue(double now) {
    const long due = static_cast<long>(std::floor((now - start_) / kFrameSeconds + kPhase)) + 1;
    const long behind = due - run_;
    if (behind <= 0) return 0;
    const long frames = std::min<long>(behind, kMaxFramesPerTick);
    // What cannot be caught up is dropped: the schedule moves on as if it had run.
    start_ += static_cast<double>(behind - frames) * kFrameSeconds;
    run_ += frames;
    return static_cast<int>(frames);
}

double FrameClock::NextFrameAt() const {
    return start_ + (static_cast<double>(run_) - kPhase) * kFrameSeconds;
}

}  // namespace deflect
