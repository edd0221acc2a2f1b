#pragma once
// A basic level (`Level_12`) whose ball floats in play until its time runs out: the countdown
// unlocks the time-out achievement and destroys the ball, and the death posts column 7.

#include <string>

#include "tests/support/run_deflect.h"

namespace deflect::testing {

// Runs it headless from a scene file in `dir` with the given configuration text; the dump goes
// to dir/d.json and the data to dir/data.
RunResult RunTimeOutLevel(const ScratchDir& dir, const std::string& config, double seconds = 20);

}  // namespace deflect::testing
