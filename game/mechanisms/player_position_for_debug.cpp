/*
 * Rewrites the bound text on a fixed step with the engine's current time delta, and does nothing
 * when no text is bound.
 */
#include "game/mechanisms/player_position_for_debug.h"

#include "game/rules/number_text.h"
#include "platform/engine/engine.h"

namespace deflect {

void PlayerPositionForDebug::VisitFields(FieldVisitor& visitor) {
    visitor.Setting("text", text);
}

void PlayerPositionForDebug::OnFixedStep() {
    if (text)
        text->text =
            "TimeDelta: " + FloatDisplayText(static_cast<float>(engine().time().deltaTime));
}

}  // namespace deflect
