/*
 * The light keeps no phase of its own: a fixed step derives it from the ball's bounce count, then
 * sets the sprite's colour and switches the red collision area to match.
 */
#include "game/mechanisms/traffic_area.h"

#include "game/ball/player.h"
#include "game/mechanisms/mechanism_colors.h"
#include "platform/engine/engine.h"
#include "platform/graphics/sprite.h"

namespace deflect {

TrafficPhase TrafficPhaseFor(int32_t timesOfBounced, int32_t startColorNumber) {
    // The start number shifts the cycle: starting at 1, four bounces give 5 % 3 = 2, amber, and
    // the fifth gives 0, red.
    switch ((timesOfBounced + startColorNumber) % 3) {
        case 0:
            return TrafficPhase::Red;
        case 1:
            return TrafficPhase::Green;
        default:
            return TrafficPhase::Amber;
    }
}

void TrafficArea::VisitFields(FieldVisitor& visitor) {
    visitor.Setting("collisionAreaForRedReference", collisionAreaForRedReference);
    visitor.Setting("startColorNumber", startColorNumber);
    visitor.State("playerScriptReference", playerScriptReference);
}

void TrafficArea::OnFirstFrame() {
    playerScriptReference.Bind(engine().Find("Player"));
}

void TrafficArea::OnFixedStep() {
    // Without a bound ball the colour and the collision area stay as the scene set them.
    if (!playerScriptReference) return;
    const TrafficPhase phase =
        TrafficPhaseFor(playerScriptReference->timesOfBounced, startColorNumber);
    if (auto* sprite = gameObject().GetComponent<Sprite>()) {
        sprite->color = phase == TrafficPhase::Red     ? colors::kTrafficRed
                        : phase == TrafficPhase::Green ? colors::kTrafficGreen
                                                       : colors::kTrafficAmber;
    }
    // The area is active in the red phase alone, so amber and green both switch it off.
    if (collisionAreaForRedReference)
        collisionAreaForRedReference->SetActive(phase == TrafficPhase::Red);
}

}  // namespace deflect
