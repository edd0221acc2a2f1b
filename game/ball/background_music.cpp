#include "game/ball/background_music.h"

#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"

namespace deflect {

DEFLECT_REGISTER_COMPONENT(BackgroundMusic);

void BackgroundMusic::OnCreate() { engine().KeepAcrossLoads(gameObject()); }

}  // namespace deflect
