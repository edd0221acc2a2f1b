/*
 * Keeps the effect's clock: Play restarts it at 0, and OnFrame adds the engine's frame time until
 * the duration is reached.
 */
#include "platform/graphics/particle_effect.h"

#include "platform/engine/engine.h"

namespace deflect {

void ParticleEffect::Play() {
    playing = true;
    age = 0;
    // Playing again during a burst leaves `playing` true, so the count is what shows the restart.
    ++playCount;
}

void ParticleEffect::OnCreate() {
    if (playOnCreate) Play();
}

void ParticleEffect::OnFrame() {
    if (!playing) return;
    age += static_cast<float>(engine().time().deltaTime);
    if (age >= duration) playing = false;
}

void ParticleEffect::VisitFields(FieldVisitor& visitor) {
    visitor.Setting("duration", duration);
    visitor.Setting("count", count);
    visitor.Setting("speed", speed);
    visitor.Setting("size", size);
    visitor.Setting("color", color);
    visitor.Setting("playOnCreate", playOnCreate);
    visitor.State("playing", playing);
    visitor.State("age", age);
    visitor.State("playCount", playCount);
}

}  // namespace deflect
