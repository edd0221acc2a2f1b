#include "game/ball/ghost_ball.h"

#include "game/ball/player.h"
#include "game/rules/ghost_files.h"
#include "game/rules/settings_keys.h"
#include "game/rules/time_limit.h"
#include "platform/engine/engine.h"
#include "platform/graphics/sprite.h"
#include "platform/settings/settings_store.h"

namespace deflect {

void GhostBall::VisitFields(FieldVisitor& visitor) {
    visitor.Setting("player", player);
    visitor.Setting("timeLimit", timeLimit);
    visitor.Setting("clearItem", clearItem);
    visitor.State("hasGhost", hasGhost);
    visitor.State("keptTimeLeft", keptTimeLeft);
    visitor.State("step", step);
}

void GhostBall::OnCreate() {
    if (Sprite* look = gameObject().GetComponent<Sprite>()) {
        shownAlpha_ = look->color.a;
        look->color.a = 0;
    }
}

void GhostBall::OnFirstFrame() {
    kept_ = LoadGhost(GhostFile(engine().dataDir(), engine().ActiveScene().name));
    if (kept_) keptTimeLeft = kept_->timeLeft;
    hasGhost = kept_ && engine().settings().GetBool(keys::kShowGhost, true);
}

// Both the record and the replay are taken after the ball's own step, as the ghost comes after
// the ball in the scene: step k of the replay stands where the kept run's ball stood after its
// step k.
void GhostBall::OnFixedStep() {
    if (!player) return;
    launched_ = launched_ || player->isGravityExistent;
    if (!launched_) return;
    if (player->isGravityExistent) run_.push_back(player->gameObject().Position().xy());
    Replay();
}

void GhostBall::Replay() {
    Sprite* look = gameObject().GetComponent<Sprite>();
    const bool replaying = hasGhost && step < static_cast<int32_t>(kept_->steps.size());
    if (look) look->color.a = replaying ? shownAlpha_ : 0;
    if (!replaying) return;
    const Vec2 place = kept_->steps[static_cast<size_t>(step)];
    gameObject().SetPosition({place.x, place.y, gameObject().Position().z});
    ++step;
}

bool GhostBall::Cleared() const {
    return launched_ && player && player->isPlayerAlive && !player->isGravityExistent &&
           clearItem && !clearItem->ActiveSelf();
}

// Weighed once, after the frame that took the clear item: the countdown stands at the time left.
void GhostBall::OnAfterFrame() {
    if (done_ || !Cleared() || !timeLimit) return;
    done_ = true;
    const float timeLeft = timeLimit->timelimit;
    if (kept_ && timeLeft <= kept_->timeLeft) return;
    SaveGhost(GhostFile(engine().dataDir(), engine().ActiveScene().name), {timeLeft, run_});
}

}  // namespace deflect
