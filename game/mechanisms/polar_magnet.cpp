/*
 * The first frame finds the ball and sets the magnet's look from its polarity. Fixed steps then
 * refresh the stored centre, and the trigger callback uses that centre to change the ball's speed
 * while the two overlap.
 */
#include "game/mechanisms/polar_magnet.h"

#include "game/ball/player.h"
#include "game/mechanisms/mechanism_colors.h"
#include "platform/engine/engine.h"
#include "platform/graphics/sprite.h"

namespace deflect {

Vec3 MagnetPush(Vec3 centre, Vec3 ballPosition, float acceleration, bool attracts) {
    // Normalizing drops the distance, so the push is equally strong near and far: centre (0, 0),
    // ball (3, 4) and 0.005 give (-0.003, -0.004), or the opposite when repelling.
    const Vec3 towardCentre = Normalized(centre - ballPosition) * acceleration;
    return attracts ? towardCentre : Vec3{} - towardCentre;
}

void PolarMagnet::VisitFields(FieldVisitor& visitor) {
    visitor.Setting("accelerationTowardThis", accelerationTowardThis);
    visitor.Setting("isPolarN", isPolarN);
    visitor.Setting("redCenterCircleReference", redCenterCircleReference);
    visitor.Setting("blueCenterCircleReference", blueCenterCircleReference);
    visitor.State("playerScriptReference", playerScriptReference);
    visitor.State("playerObjectReference", playerObjectReference);
    visitor.State("itsParentPosition", itsParentPosition);
}

void PolarMagnet::OnFirstFrame() {
    playerObjectReference.object = engine().Find("Player");
    playerScriptReference.Bind(playerObjectReference.object);
    if (redCenterCircleReference) redCenterCircleReference->SetActive(isPolarN);
    if (blueCenterCircleReference) blueCenterCircleReference->SetActive(!isPolarN);
    if (auto* sprite = gameObject().GetComponent<Sprite>())
        sprite->color = isPolarN ? colors::kMagnetN : colors::kMagnetS;
}

void PolarMagnet::OnFixedStep() {
    // The field is the child; the body it hangs on is the centre.
    const GameObject* body = gameObject().Parent();
    // Read again on each step, so the pull follows a moving body; without a parent the field's own
    // position serves.
    itsParentPosition = (body ? *body : gameObject()).Position();
}

void PolarMagnet::OnTriggerStay(GameObject& other) {
    // The tag here is "Players", while the object is looked up by the name "Player".
    if (!other.CompareTag("Players") || !playerScriptReference) return;
    playerScriptReference->speedVector += MagnetPush(
        itsParentPosition, playerObjectReference->Position(), accelerationTowardThis, isPolarN);
}

}  // namespace deflect
