// Built against deflect_game: the game's own headers and the platform's interfaces are in sight,
// so the refusals beside this one are the layers' doing, not a broken include path.
#include "game/ball/player.h"
#include "platform/engine/engine.h"
#include "platform/physics/colliders.h"
#include "platform/services/game_services.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/button.h"
