// Built against deflect_game, which links no backend: this include must not be found.
#include "platform/sdl/window.h"
