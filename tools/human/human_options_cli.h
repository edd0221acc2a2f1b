/*
 * Binds the human model's settings to command-line options, so that the tools playing it accept
 * the same names and limits.
 */
#pragma once
// The human model's options on a command line, shared by the tools that play it.

#include <CLI/CLI.hpp>

#include "tools/human/human_player.h"

namespace deflect {

// The options object is held by reference and must outlive the parse. Help shows the values it
// holds at this call, so a tool's own defaults have to be set before.
inline void AddHumanOptions(CLI::App& app, HumanOptions& options) {
    app.add_option("--reaction", options.reactionSeconds,
                   "seconds from what happens to the hand knowing it")
        ->capture_default_str();
    app.add_option("--timing-noise", options.timingNoiseSeconds,
                   "seconds a press may come early or late")
        ->capture_default_str();
    app.add_option("--angle-noise", options.angleNoiseDegrees,
                   "degrees a drag may turn off its aim")
        ->capture_default_str();
    app.add_option("--press-gap", options.pressGapSeconds, "least seconds between two presses")
        ->capture_default_str();
    // BestDrag spaces the directions evenly round the circle: 4 are 90 degrees apart, 360 one
    // degree.
    app.add_option("--directions", options.directions, "drag directions aimed at")
        ->check(CLI::Range(4, 360))
        ->capture_default_str();
    app.add_option("--rethink", options.rethinkSeconds,
                   "seconds between two looks while it holds off")
        ->capture_default_str();
    // Human divides this by the time scale: at 0.5, one game second is two real ones.
    app.add_option("--look-ahead", options.lookAheadSeconds,
                   "game seconds it foresees the ball after a drag")
        ->capture_default_str();
    app.add_option("--patience", options.patienceSeconds,
                   "game seconds it goes for one time item before it leaves it out")
        ->capture_default_str();
}

}  // namespace deflect
