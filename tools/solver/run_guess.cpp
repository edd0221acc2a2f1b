#include "tools/solver/run_guess.h"

#include "game/ball/player.h"
#include "platform/engine/time.h"
#include "tools/level_run.h"

namespace deflect {
namespace {
// The chasing wall comes on at 3.5 units a second; ten points a second are scored meanwhile.
constexpr double kSurvivalPointsPerUnit = 10 / 3.5;
}  // namespace

RunGuess::RunGuess(LevelRun& run, bool survival, float travelEfficiency) {
    reboundSpeed_ = run.ball()->regularReflectVelocityY / Time::kFixedStep;
    if (survival) return;
    map_.emplace(run.engine());
    route_.emplace(*map_, reboundSpeed_ * travelEfficiency);
}

double RunGuess::operator()(const RunState& state) const {
    if (!route_) return state.timeLeft + kSurvivalPointsPerUnit * state.position.x;
    return state.timeLeft + route_->Gain(state.position, state.itemsTaken);
}

std::optional<size_t> RunGuess::NextItem(const RunState& state) const {
    if (!route_) return std::nullopt;
    return route_->NextItem(state.position, state.itemsTaken);
}

}  // namespace deflect
