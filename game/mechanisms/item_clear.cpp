/*
 * Registers the clear item's component, which adds no behaviour of its own.
 */
#include "game/mechanisms/item_clear.h"

#include "platform/component_registry.h"

namespace deflect {

DEFLECT_REGISTER_COMPONENT(ItemClear);

}  // namespace deflect
