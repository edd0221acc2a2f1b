/*
 * A fixed step moves the wall by an amount taken from its horizontal distance to the ball, while
 * the trigger exit re-arms the course manager through the flag the two share.
 */
#include "game/mechanisms/chasing_walls.h"

#include "game/ball/player.h"
#include "game/mechanisms/survival_mode_manager.h"
#include "platform/engine/engine.h"

namespace deflect {

float WallStep(float distance) {
    // The limit belongs to the fast side: 17.9 units away gives 0.07, exactly 18 gives 0.21.
    return distance < 18 ? 0.07f : 0.21f;
}

void ChasingWalls::VisitFields(FieldVisitor& visitor) {
    visitor.Setting("survivalModeManagerScriptReference", survivalModeManagerScriptReference);
    visitor.Setting("playerReference", playerReference);
    visitor.Setting("playerScriptReference", playerScriptReference);
}

void ChasingWalls::OnFixedStep() {
    if (!playerScriptReference || !playerReference || !playerScriptReference->isGravityExistent)
        return;
    GameObject& wall = gameObject();
    Vec3 position = wall.Position();
    // Only x counts, and the step is positive, so the wall never moves back.
    position.x += WallStep(std::abs(playerReference->Position().x - position.x));
    wall.SetPosition(position);
}

void ChasingWalls::OnTriggerExit(GameObject& other) {
    if (other.CompareTag("SurvivalFragmentTrigger") && survivalModeManagerScriptReference)
        survivalModeManagerScriptReference->alreadyProcessed = false;
}

}  // namespace deflect
