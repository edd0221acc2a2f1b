#pragma once
// Marks the how-to-play panel; the level screen finds it by its object name.

#include "platform/engine/component.h"

namespace deflect {

class PanelHowToPlay final : public Component {
    DEFLECT_COMPONENT(PanelHowToPlay)
public:
    static constexpr const char* kObjectName = "PanelHowToPlay";
};

}  // namespace deflect
