/*
 * Registers Panel as a component and defines nothing more.
 */
#include "platform/ui/panel.h"

#include "platform/component_registry.h"

namespace deflect {

DEFLECT_REGISTER_COMPONENT(Panel);

}  // namespace deflect
