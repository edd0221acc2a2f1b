#pragma once
// The probe: plays a level many times over with seeded random and exploring drags, headless on
// the game's own engine, and checks every frame that the ball keeps inside the level's bounds,
// never gets into a wall and stays in view, and that each run ends in a clear, a death or the
// probe's time-out. Where the solver shows a level can be cleared, the probe shows nothing
// escapes it.

#include <cstdint>
#include <string>

namespace deflect {

struct ProbeOptions {
    int runs = 300;
    int32_t difficulty = 1;
    uint64_t seed = 1;
    double secondsPerRun = 60;  // of play, from the launch; then the run has timed out
};

struct ProbeTally {
    std::string level;
    int runs = 0;
    int clears = 0;
    int deaths = 0;
    int timeOuts = 0;
    int unfinished = 0;  // runs that ended otherwise: the ball out of play, neither clear nor dead
    int escapes = 0;     // runs whose ball left the level's bounds
    int insideWall = 0;  // runs whose ball got into a wall or a plate
    long framesOutOfView = 0;
    bool Faulty() const { return unfinished > 0 || escapes > 0 || insideWall > 0; }
};

ProbeTally ProbeLevel(const std::string& sceneName, const ProbeOptions& options);

}  // namespace deflect
