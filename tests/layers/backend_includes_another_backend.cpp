// Built against deflect_sdl: the emulated services are another backend, out of its sight.
#include "platform/emulated/emulated_ads.h"
