#pragma once
// Where the level tools start their search or their runs: the first moment after the launch that a
// world snapshot can hold. The launcher's sequence runs on for about a second after the launch,
// and every branch or run must be able to come back to that moment.

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/world_snapshot.h"

namespace deflect {

class LevelRun;

struct LaunchMoment {
    WorldSnapshot world;
    // Script lines carried out before it: a level that opens with the how-to-play panel holds
    // still until its OK, pressed on the first frame it can be.
    std::vector<std::string> opening;
    double launchedAt = 0;  // scaled time
};

// Runs the fresh run on to that moment; throws std::runtime_error for a ball that never comes
// into play.
LaunchMoment SettleAfterLaunch(LevelRun& run);

}  // namespace deflect
