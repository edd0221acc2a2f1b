#pragma once
// How good a moment of a run is, as the time it will have left at the clear: the time left now,
// plus what the way from here to the clear item adds or costs (RouteEstimate, at a share of the
// rebound speed). Survival has no clear: there it is the score the run will reach, the score now
// plus the ground the ball has gained towards the right, where the course goes on. The solver
// ranks its branches by it, and the human model its next drag.

#include <optional>

#include "tools/solver/level_map.h"
#include "tools/solver/route_estimate.h"
#include "tools/solver/run_state.h"

namespace deflect {

class LevelRun;

class RunGuess {
public:
    // Reads the level from the running scene, which must have launched its ball. travelEfficiency:
    // the share of the rebound speed a ball keeps on average along a route.
    RunGuess(LevelRun& run, bool survival, float travelEfficiency);
    RunGuess(const RunGuess&) = delete;
    RunGuess& operator=(const RunGuess&) = delete;

    double operator()(const RunState& state) const;
    // The time item the guessed way goes to next; empty when it goes to the clear item (and
    // always in survival).
    std::optional<size_t> NextItem(const RunState& state) const;

    // Null in survival.
    const LevelMap* map() const { return map_ ? &*map_ : nullptr; }
    // World units a second that a ball rebounds at.
    float reboundSpeed() const { return reboundSpeed_; }

private:
    std::optional<LevelMap> map_;
    std::optional<RouteEstimate> route_;
    float reboundSpeed_ = 0;
};

}  // namespace deflect
