/*
 * Registers the marker component, which has no behaviour of its own, with the engine.
 */
#include "game/level_screen/panel_how_to_play.h"

#include "platform/engine/component_registry.h"

namespace deflect {

DEFLECT_REGISTER_COMPONENT(PanelHowToPlay);

}  // namespace deflect
