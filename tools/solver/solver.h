#pragma once
// The level solver: a beam search over drags on the game's own engine, headless. From each
// kept moment it waits a few frames, then sends the ball off in each of a ring of directions,
// lets it fly on a little and keeps the moments whose guessed time left at the clear is best.
// Moments are world snapshots, so a branch costs only its own frames. Passes with a wider beam
// follow while the CPU budget lasts; the best clear found wins: most time left, then fewest
// drags.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/solver/drag.h"

namespace deflect {

struct SolverOptions {
    int32_t difficulty = 1;
    uint64_t seed = 1;
    double cpuSeconds = 60;
    // Beam widths of the passes, in turn, while the budget lasts.
    std::vector<int> beamWidths{4, 16, 64, 256};
    // Frames to wait, after the last drag's release (or the launch), before the next press.
    std::vector<long> pressDelays{0, 4, 8, 13, 19, 26, 35, 46};
    int directions = 24;            // outgoing directions, evenly round the circle
    float smallestTurn = 30;        // degrees; a smaller turn slides past the plate
    long rolloutFrames = 60;        // how far a branch flies on before it is judged
    float travelEfficiency = 0.7f;  // of the rebound speed, kept on average along a route
    // Stop at the first clear whose time left reaches this (the level's A threshold, say).
    std::optional<float> goodEnough;
    // A survival run instead: the first run that lasts this many scaled seconds is the answer,
    // its score standing for the time left.
    std::optional<double> surviveSeconds;
    std::function<void(const std::string&)> progress;  // one line per pass and per clear found
    std::filesystem::path dataRoot;  // the folder holding scenes/ and assets/; the game's if empty
};

struct Solution {
    std::vector<std::string> opening;  // script lines before the first drag (a panel's OK)
    std::vector<Drag> drags;
    float timeLeft = 0;
    long clearFrame = 0;
    bool operator<(const Solution& other) const;  // better: more time left, then fewer drags
};

struct SolverReport {
    std::optional<Solution> best;
    double cpuSeconds = 0;
    long branches = 0;              // drags tried
    double firstClearSeconds = -1;  // CPU seconds to the first clear found
};

SolverReport SolveLevel(const std::string& sceneName, const SolverOptions& options);

// The script that replays a solution, its first lines naming the difficulty and the seed.
std::string SolutionScript(const Solution& solution, int32_t difficulty, uint64_t seed,
                           const std::string& comment);

}  // namespace deflect
