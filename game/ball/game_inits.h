#pragma once
// First-scene start-up: a fresh installation starts at Easy.

#include "platform/engine/component.h"

namespace deflect {

class GameInits final : public Component {
    DEFLECT_COMPONENT(GameInits)
public:
    void OnCreate() override;
};

}  // namespace deflect
