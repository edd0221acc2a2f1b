/*
 * Binds to the ball on creation and adds a signed angle to the wheel's local rotation on fixed
 * steps, as long as the ball's gravity flag is set.
 */
#include "game/mechanisms/rotating_wheel.h"

#include "game/ball/player.h"
#include "platform/engine/engine.h"

namespace deflect {

void RotatingWheel::VisitFields(FieldVisitor& visitor) {
    visitor.Setting("isClockWise", isClockWise);
    visitor.Setting("rotatingSpeed", rotatingSpeed);
    visitor.State("playerScriptReference", playerScriptReference);
}

void RotatingWheel::OnCreate() {
    playerScriptReference.Bind(engine().Find("Player"));
}

void RotatingWheel::OnFixedStep() {
    if (!playerScriptReference || !playerScriptReference->isGravityExistent) return;
    // Clockwise is the negative direction: at 0.1, a hundred steps turn the wheel by -10 degrees.
    const float turn = isClockWise ? -rotatingSpeed : rotatingSpeed;
    GameObject& wheel = gameObject();
    wheel.SetLocalRotation(wheel.LocalRotation() + turn);
}

}  // namespace deflect
