#pragma once
// A game run: the settings store, the engine, the configuration, the trace, the first scene and
// the loop, then the dump at exit.

#include <ostream>

#include "app/run_options.h"

namespace deflect {

// Returns the exit status: 0 for a normal end, 2 (with one line on err) for a configuration,
// data folder, scene or script that cannot be used, 1 when the game itself fails.
int RunGame(const RunOptions& options, std::ostream& err);

}  // namespace deflect
