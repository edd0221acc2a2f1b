#pragma once
// Reading what a renderer drew: one pixel of a 32-bit surface as red, green, blue (0..255).

#include <array>

#include <SDL.h>

namespace deflect::testing {

inline std::array<int, 3> PixelRgb(const SDL_Surface* surface, int x, int y) {
    const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
    Uint8 r, g, b, a;
    SDL_GetRGBA(reinterpret_cast<const Uint32*>(row)[x], surface->format, &r, &g, &b, &a);
    return {r, g, b};
}

}  // namespace deflect::testing
