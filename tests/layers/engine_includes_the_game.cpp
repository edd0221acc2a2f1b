// Built against deflect_engine: the engine knows nothing of the game above it.
#include "game/ball/player.h"
