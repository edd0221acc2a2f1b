#pragma once
// Marks the clear item: the ball's trigger handling clears the level, keyed on the item's tag.

#include "platform/engine/component.h"

namespace deflect {

class ItemClear final : public Component {
    DEFLECT_COMPONENT(ItemClear)
};

}  // namespace deflect
