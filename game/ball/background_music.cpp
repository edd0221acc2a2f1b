/*
 * Registers its own object with the engine as soon as it's created.
 */
#include "game/ball/background_music.h"

#include "platform/engine/engine.h"

namespace deflect {

void BackgroundMusic::OnCreate() { engine().KeepAcrossLoads(gameObject()); }

}  // namespace deflect
