#include "platform/audio/sound_source.h"

#include "platform/engine/component_registry.h"

namespace deflect {

DEFLECT_REGISTER_COMPONENT(SoundSource);

std::function<void(const SoundSource&)>& SoundSource::Backend() {
    static std::function<void(const SoundSource&)> backend;
    return backend;
}

void SoundSource::Play() {
    ++playCount;
    if (Backend()) Backend()(*this);
}

void SoundSource::OnCreate() {
    if (playOnCreate) Play();
}

void SoundSource::VisitFields(FieldVisitor& visitor) {
    visitor.Setting("clip", clip);
    visitor.Setting("volume", volume);
    visitor.Setting("loop", loop);
    visitor.Setting("playOnCreate", playOnCreate);
    visitor.State("playCount", playCount);
}

}  // namespace deflect
