/*
 * Samples the run into plain values, with items and bumpers as bit masks over lists fixed at
 * construction.
 */
#include "tools/solver/run_state.h"

#include "game/ball/player.h"
#include "game/rules/time_limit.h"
#include "platform/engine/engine.h"
#include "tools/level_run.h"

namespace deflect {

RunReader::RunReader(LevelRun& run, std::vector<GameObject*> items, GameObject* goal)
    : run_(run), items_(std::move(items)), goal_(goal) {
    // Collected up front, so that each bumper keeps its bit after others are destroyed; the mask
    // holds 32.
    for (GameObject* object : run.engine().Objects())
        if (object->CompareTag("PlatePerpendicular") && bumpers_.size() < 32)
            bumpers_.push_back(object);
}

RunState RunReader::Read() const {
    RunState state;
    const Player* ball = run_.ball();
    // inPlay is still false here, so the search takes a missing ball for a finished run.
    if (!ball) return state;
    state.alive = ball->isPlayerAlive;
    state.inPlay = ball->isGravityExistent;
    // An inactive clear item is not enough: the ball must also be alive and out of play.
    state.cleared = state.alive && !state.inPlay && goal_ && !goal_->ActiveSelf();
    state.position = ball->gameObject().Position().xy();
    state.velocity = ball->speedVector.xy();
    state.rebounds = ball->timesOfBounced;
    if (const TimeLimit* countdown = run_.countdown()) state.timeLeft = countdown->timelimit;
    for (size_t i = 0; i < items_.size() && i < 32; ++i)
        if (!items_[i]->ActiveSelf()) state.itemsTaken |= 1u << i;
    for (size_t i = 0; i < bumpers_.size(); ++i)
        if (bumpers_[i]->Destroyed()) state.bumpersUsed |= 1u << i;
    return state;
}

}  // namespace deflect
