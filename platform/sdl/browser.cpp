/*
 * Passes the address to SDL_OpenURL, whose zero result means success.
 */
#include "platform/sdl/browser.h"

#include <SDL.h>

namespace deflect {

bool OpenInBrowser(const std::string& address) {
    return SDL_OpenURL(address.c_str()) == 0;
}

}  // namespace deflect
