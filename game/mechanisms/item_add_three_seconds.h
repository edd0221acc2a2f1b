#pragma once
// Marks a time item: the ball's trigger handling gives the three seconds, keyed on the item's tag.

#include "platform/engine/component.h"

namespace deflect {

class ItemAddThreeSeconds final : public Component {
    DEFLECT_COMPONENT(ItemAddThreeSeconds)
};

}  // namespace deflect
