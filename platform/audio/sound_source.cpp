/*
 * Counts each play and passes the source to the installed backend function; with none installed, a
 * play only raises the count.
 */
#include "platform/audio/sound_source.h"

namespace deflect {

std::function<void(const SoundSource&)>& SoundSource::Backend() {
    static std::function<void(const SoundSource&)> backend;
    return backend;
}

void SoundSource::Play() {
    // Raised first, so the backend already sees the new count.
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
