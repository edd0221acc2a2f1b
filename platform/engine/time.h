#pragma once
// Game time: a fixed physics step, a scaled and an unscaled frame step, and one global time scale
// that the game sets (difficulty, pause).

namespace deflect {

struct Time {
    static constexpr float kFixedStep = 0.02f;
    // The most scaled time one frame may hand to the fixed steps, so a stall does not snowball.
    static constexpr double kMaxFrameStep = 1.0 / 3.0;

    float timeScale = 1.0f;
    double deltaTime = 0;          // scaled; kFixedStep inside a fixed step
    double unscaledDeltaTime = 0;  // real seconds since the previous frame
    double time = 0;               // scaled seconds since launch
    double realtimeSinceStartup = 0;
    // Real time the game itself has run: without the time full-screen service panels covered
    // it. Real-time waits of timed sequences count this.
    double gameRealtime = 0;
    double fixedTime = 0;          // scaled seconds covered by the fixed steps run so far
    long frameCount = 0;
    bool inFixedStep = false;
    double fixedAccumulator = 0;
};

}  // namespace deflect
