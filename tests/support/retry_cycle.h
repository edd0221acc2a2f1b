#pragma once
// A scene played and retried from one of its panels, again and again, as a long session does.
// The headless clock makes every cycle play alike when each starts a whole number of 0.1 s after
// the last load, where frames (1/60 s) and fixed steps (1/50 s) line up again: the retry waits
// for the next such moment.

#include <array>
#include <string>
#include <vector>

#include "tests/support/run_deflect.h"

namespace deflect::testing {

// Stored before a run: key, kind, value.
using StoredSettings = std::vector<std::array<std::string, 3>>;

struct RetryCycle {
    std::string script;              // from the scene's load
    int frames = 0;                  // to the next load
    double wallPerPlayedSecond = 0;  // how long this machine took to play it, once
};

// Plays the actions and then a click on the retry button once, in a fresh data folder under
// `dir` holding `settings`, to find how long the cycle is.
RetryCycle MeasureRetryCycle(const ScratchDir& dir, const std::string& scene,
                             const std::string& actions, double retryAt, const std::string& button,
                             const StoredSettings& settings);

// The cycles in turn, `rounds` times, from the first load; `seconds` gets the script's length.
std::string RepeatedCycles(const std::vector<RetryCycle>& cycles, int rounds, double& seconds);

// A script's lines moved `offset` seconds later.
std::string Shifted(const std::string& script, double offset);

// Writes the settings into a data folder.
void Store(const std::string& data, const StoredSettings& settings);

}  // namespace deflect::testing
