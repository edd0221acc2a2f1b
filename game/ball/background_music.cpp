/*
 * Hands its own game object to the engine on creation, so scene loads spare it.
 */
#include "game/ball/background_music.h"

#include "platform/component_registry.h"
#include "platform/engine.h"

namespace deflect {

DEFLECT_REGISTER_COMPONENT(BackgroundMusic);

void BackgroundMusic::OnCreate() { engine().KeepAcrossLoads(gameObject()); }

}  // namespace deflect
