#pragma once
// An item's effect object: played where the item was taken, then parked once five of its
// durations have passed. It is never stopped, only moved away.

#include "platform/engine/component.h"
#include "platform/graphics/particle_effect.h"

namespace deflect {

class ItemParticleDurations final : public Component {
    DEFLECT_COMPONENT(ItemParticleDurations)
public:
    ComponentRef<ParticleEffect> thisParticle;
    bool isOn = false;
    float timeInterval = 0;  // scaled seconds since isOn was set

    void VisitFields(FieldVisitor& visitor) override;
    void OnFixedStep() override;
};

}  // namespace deflect
