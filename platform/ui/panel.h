#pragma once
// Marks a UI object as a panel: shown and hidden by activation, listed in the state dump while
// active.

#include "platform/engine/component.h"

namespace deflect {

class Panel final : public Component {
    DEFLECT_COMPONENT(Panel)
};

}  // namespace deflect
