/*
 * While isOn is set, each fixed step fades the plate; at zero alpha it is parked and the flag
 * cleared, so the next step restores full colour.
 */
#include "game/ball/block_durations.h"

#include "platform/engine/engine.h"

namespace deflect {

void BlockDurations::VisitFields(FieldVisitor& visitor) {
    visitor.State("spriteOfThisBlock", spriteOfThisBlock);
    visitor.State("fadeOutCount", fadeOutCount);
    visitor.State("isOn", isOn);
}

void BlockDurations::OnCreate() {
    spriteOfThisBlock.Bind(&gameObject());
}

void BlockDurations::OnFixedStep() {
    if (!spriteOfThisBlock) return;
    Color& color = spriteOfThisBlock->color;
    if (!isOn) {
        // Ready to be laid again at full strength.
        color = Color{1, 1, 1, 1};
        return;
    }
    // The rate is negative, so adding it lowers alpha: at -2.5, a 0.02 s step takes off 0.05.
    color.a += fadeOutCount * static_cast<float>(engine().time().deltaTime);
    if (color.a <= 0) {
        gameObject().SetPosition(kParkingPlace);
        isOn = false;
    }
}

}  // namespace deflect
