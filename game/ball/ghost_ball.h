#pragma once
// The ghost of this level's best clear: a translucent ball that replays, step by step from the
// launch, the run that cleared the level with the most time left, beside the player's ball.
// Meanwhile it records the run under way, and keeps it when its clear beats the kept one. The
// stored "ShowGhost" (true when absent) hides the ghost; runs are still recorded.

#include <optional>
#include <vector>

#include "game/rules/ghost_record.h"
#include "platform/engine/component.h"

namespace deflect {

class Player;
class TimeLimit;

class GhostBall final : public Component {
    DEFLECT_COMPONENT(GhostBall)
public:
    // Scene settings.
    ComponentRef<Player> player;
    ComponentRef<TimeLimit> timeLimit;
    ObjectRef clearItem;  // taken means cleared

    // State.
    bool hasGhost = false;  // a kept clear is being replayed
    float keptTimeLeft = 0;
    int32_t step = 0;  // steps since the launch

    void VisitFields(FieldVisitor& visitor) override;
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFixedStep() override;
    void OnAfterFrame() override;

private:
    void Replay();
    bool Cleared() const;

    float shownAlpha_ = 1;
    std::optional<GhostRecord> kept_;
    std::vector<Vec2> run_;  // this run's places, from the launch
    bool launched_ = false;
    bool done_ = false;  // this run's clear has been weighed
};

}  // namespace deflect
