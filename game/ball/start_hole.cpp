/*
 * Runs the launch as one timed sequence. The first frame takes the ball out of play, puts it on
 * the hole and starts the sequence; the hole's x scale then decides when each phase ends, while
 * Grow changes all three axes alike. The ball controller's state is shared: the launch writes its
 * speed and then puts the ball in play.
 */
#include "game/ball/start_hole.h"

#include "game/ball/player.h"
#include "platform/engine/engine.h"
#include "platform/log/trace.h"

namespace deflect {

void StartHole::VisitFields(FieldVisitor& visitor) {
    visitor.Setting("lrStartSpeed", lrStartSpeed);
    visitor.Setting("playerReference", playerReference);
}

void StartHole::OnFirstFrame() {
    playerReference->GetComponent<Player>()->isGravityExistent = false;
    playerReference->SetPosition(gameObject().Position());
    // Set before the sequence starts, as Grow and ScaleX both read through it.
    startHoleTransform = &gameObject();
    StartSequence(OpenHoleAndPushPlayer());
}

void StartHole::Grow(float by) {
    const Vec3 scale = startHoleTransform->LocalScale();
    startHoleTransform->SetLocalScale({scale.x + by, scale.y + by, scale.z + by});
}

// The thresholds are compared in double precision, as the hole's tuning was made that way.
double StartHole::ScaleX() const { return startHoleTransform->LocalScale().x; }

Sequence StartHole::OpenHoleAndPushPlayer() {
    co_await WaitSeconds(0.1);
    while (ScaleX() < 0.14) {
        Grow(0.01f);
        co_await WaitSeconds(0.01);
    }
    co_await WaitSeconds(0.02);
    // Steps of 0.008 end at or a little under the limit: 0.14 goes to 0.132, then to 0.124, and
    // stops.
    while (ScaleX() > 0.1292) {
        Grow(-0.008f);
        co_await WaitSeconds(0.01);
    }
    co_await WaitSeconds(0.6);

    Player& player = *playerReference->GetComponent<Player>();
    player.speedVector = {lrStartSpeed, player.regularReflectVelocityY, 0};
    AddAlpha(*playerReference, 1);
    player.isGravityExistent = true;
    const Time& time = engine().time();
    Trace::Emit("launch", {{"scaledTime", time.time}, {"realTime", time.realtimeSinceStartup}});
    co_await WaitSeconds(0.6);

    while (ScaleX() < 0.14) {
        Grow(0.01f);
        co_await WaitSeconds(0.04);
    }
    co_await WaitSeconds(0.02);
    while (ScaleX() > 0) {
        Grow(-0.008f);
        co_await WaitSeconds(0.01);
    }
    // The last step can pass zero, 0.004 becoming -0.004, so the scale is put at exactly 0.
    startHoleTransform->SetLocalScale({0, 0, 0});
}

}  // namespace deflect
