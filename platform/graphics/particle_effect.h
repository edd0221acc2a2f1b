#pragma once
// A burst of particles from the object's place, for `duration` seconds of scaled time after
// each Play. The drawing derives every particle from the play's age, so the effect holds no
// per-particle state.

#include "platform/engine/component.h"

namespace deflect {

class ParticleEffect final : public Component {
    DEFLECT_COMPONENT(ParticleEffect)
public:
    float duration = 1;      // the configured duration, in seconds
    int32_t count = 24;
    float speed = 2;         // world units per second
    float size = 0.08f;      // world units
    Color color{1, 1, 1, 1};
    bool playOnCreate = false;

    bool playing = false;
    float age = 0;           // scaled seconds since the last Play
    int32_t playCount = 0;

    void Play();
    void OnCreate() override;
    void OnFrame() override;
    void VisitFields(FieldVisitor& visitor) override;
};

}  // namespace deflect
