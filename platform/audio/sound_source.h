#pragma once
// A sound the game plays by name; the audio backend makes it heard (silent headless). The play
// count shows in the state dump, so tests can tell a sound was played.

#include <functional>
#include <string>

#include "platform/engine/component.h"

namespace deflect {

class SoundSource final : public Component {
    DEFLECT_COMPONENT(SoundSource)
public:
    std::string clip;  // the sound's name under assets/sounds
    float volume = 1;
    bool loop = false;
    bool playOnCreate = false;
    int32_t playCount = 0;

    void Play();
    void OnCreate() override;
    void VisitFields(FieldVisitor& visitor) override;

    // Set by the audio backend.
    static std::function<void(const SoundSource&)>& Backend();
};

}  // namespace deflect
