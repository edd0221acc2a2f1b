#pragma once
// Keeps the music object alive across every later scene load.

#include "platform/engine/component.h"

namespace deflect {

class BackgroundMusic final : public Component {
    DEFLECT_COMPONENT(BackgroundMusic)
public:
    void OnCreate() override;
};

}  // namespace deflect
