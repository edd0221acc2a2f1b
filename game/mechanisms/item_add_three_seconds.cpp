/*
 * Registers the component; it has no behaviour of its own.
 */
#include "game/mechanisms/item_add_three_seconds.h"

#include "platform/engine/component_registry.h"

namespace deflect {

DEFLECT_REGISTER_COMPONENT(ItemAddThreeSeconds);

}  // namespace deflect
