#pragma once
// Whole game frames of 1/60 s paced to real time. Every backend runs the frames a headless run
// runs, so a script, a recorded run or a ghost gives the same result in a window as headless:
// how busy the machine is changes when a frame is shown, never what it computes.

namespace deflect {

class FrameClock {
public:
    static constexpr int kFramesPerSecond = 60;
    static constexpr double kFrameSeconds = 1.0 / kFramesPerSecond;
    // The most frames one tick may catch up: past it the game slows down rather than
    // snowball, and the time missed is dropped.
    static constexpr int kMaxFramesPerTick = 4;

    // The whole frames in so many seconds: --seconds 3 means 180 frames, not 181 from a
    // rounding hair; at least one.
    static long FramesIn(double seconds);

    // Counts from the real time given (seconds, any origin).
    explicit FrameClock(double now) : start_(now) {}

    // The frames to run at real time `now`: 0 when the game is ahead, at most
    // kMaxFramesPerTick. The first tick runs one frame at once.
    int FramesDue(double now);
    // The real time at which the next frame falls due.
    double NextFrameAt() const;
    long FramesRun() const { return run_; }

private:
    double start_;
    long run_ = 0;
};

}  // namespace deflect
