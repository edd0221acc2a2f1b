/*
 * Counts scaled time while isOn is set, then moves the object away and resets itself for the next
 * use.
 */
#include "game/mechanisms/item_particle_durations.h"

#include "game/ball/block_durations.h"
#include "platform/engine/engine.h"

namespace deflect {

void ItemParticleDurations::VisitFields(FieldVisitor& visitor) {
    visitor.Setting("thisParticle", thisParticle);
    visitor.State("isOn", isOn);
    visitor.State("timeInterval", timeInterval);
}

void ItemParticleDurations::OnFixedStep() {
    if (!isOn) return;
    timeInterval += static_cast<float>(engine().time().deltaTime);
    const float duration = thisParticle ? thisParticle->duration : 0;
    // With a duration of 0.5 it parks after more than 2.5 seconds; without a particle, on the
    // first step that adds time.
    if (timeInterval > 5 * duration) {
        gameObject().SetPosition(kParkingPlace);
        timeInterval = 0;
        isOn = false;
    }
}

}  // namespace deflect
