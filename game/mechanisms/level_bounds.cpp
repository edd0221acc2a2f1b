/*
 * Finds the ball once on the first frame, then tests its position on the fixed steps and kills it
 * when it is outside the rectangle.
 */
#include "game/mechanisms/level_bounds.h"

#include "game/ball/player.h"
#include "platform/engine/engine.h"
#include "platform/log/trace.h"

namespace deflect {

void LevelBounds::VisitFields(FieldVisitor& visitor) {
    visitor.Setting("lowerLeft", lowerLeft);
    visitor.Setting("upperRight", upperRight);
    visitor.State("playerScriptReference", playerScriptReference);
}

bool LevelBounds::Contains(Vec2 point) const {
    const Vec3 at = gameObject().Position();
    // Corners are offsets and edges count as inside: an object at x 10 with corners at -5 and 5
    // holds x from 5 to 15, both included.
    return point.x >= at.x + lowerLeft.x && point.x <= at.x + upperRight.x &&
           point.y >= at.y + lowerLeft.y && point.y <= at.y + upperRight.y;
}

void LevelBounds::OnFirstFrame() {
    playerScriptReference.Bind(engine().Find("Player"));
}

void LevelBounds::OnFixedStep() {
    Player* ball = playerScriptReference.component;
    if (!ball || !ball->isPlayerAlive || !ball->isGravityExistent) return;
    const Vec2 at = ball->gameObject().Position().xy();
    if (Contains(at)) return;
    Trace::Emit("out-of-bounds", {{"ball", {at.x, at.y}}});
    ball->KillPlayer();
}

}  // namespace deflect
