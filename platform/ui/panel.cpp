/*
 * Registers the marker component, which adds no behaviour here.
 */
#include "platform/ui/panel.h"

#include "platform/engine/component_registry.h"

namespace deflect {

DEFLECT_REGISTER_COMPONENT(Panel);

}  // namespace deflect
