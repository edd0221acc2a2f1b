// How a picture looks to a player with red-green colour blindness, for the palette's page in
// docs/rendering.md: colour_vision IN.png OUT.png deuteranopia|protanopia.
//
// The simulation is the one of Machado, Oliveira and Fernandes (IEEE TVCG 2009) at full
// severity: a 3x3 matrix applied to linear RGB.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>

#include <SDL.h>
#include <SDL_image.h>

namespace {

using Matrix = std::array<std::array<float, 3>, 3>;

// Each row sums to 1 within rounding, so black, white and greys come out as they went in; changing
// one weight alone would tint them.
constexpr Matrix kDeuteranopia{{{0.367322f, 0.860646f, -0.227968f},
                                {0.280085f, 0.672501f, 0.047413f},
                                {-0.011820f, 0.042940f, 0.968881f}}};
constexpr Matrix kProtanopia{{{0.152286f, 1.052583f, -0.204868f},
                              {0.114503f, 0.786281f, 0.099216f},
                              {-0.003882f, -0.048116f, 1.051998f}}};

// Undoes the sRGB curve, since the matrices apply to linear light: a stored 128 is 0.502 of full
// scale but only about 0.216 of full light.
float ToLinear(Uint8 value) {
    const float c = static_cast<float>(value) / 255;
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

Uint8 FromLinear(float c) {
    // Negative weights and weights above 1 push results out of range: pure blue under
    // kDeuteranopia gives a red of -0.228, which the cast to Uint8 below could not hold.
    c = std::clamp(c, 0.0f, 1.0f);
    const float s = c <= 0.0031308f ? 12.92f * c : 1.055f * std::pow(c, 1 / 2.4f) - 0.055f;
    return static_cast<Uint8>(std::lround(s * 255));
}

void Simulate(SDL_Surface* picture, const Matrix& m) {
    for (int y = 0; y < picture->h; ++y) {
        // pitch counts bytes and may exceed four times the width, so the row is found on a byte
        // pointer before the cast to whole pixels.
        auto* row =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(picture->pixels) + y * picture->pitch);
        for (int x = 0; x < picture->w; ++x) {
            Uint8 r, g, b, a;
            SDL_GetRGBA(row[x], picture->format, &r, &g, &b, &a);
            const std::array<float, 3> in{ToLinear(r), ToLinear(g), ToLinear(b)};
            std::array<Uint8, 3> out{};
            for (int i = 0; i < 3; ++i)
                out[i] = FromLinear(m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2]);
            row[x] = SDL_MapRGBA(picture->format, out[0], out[1], out[2], a);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Other names end here, which lets the choice further down take whatever is not deuteranopia
    // as protanopia.
    if (argc != 4 || (std::string_view(argv[3]) != "deuteranopia" &&
                      std::string_view(argv[3]) != "protanopia")) {
        std::fprintf(stderr, "usage: colour_vision IN.png OUT.png deuteranopia|protanopia\n");
        return 2;
    }
    SDL_Surface* loaded = IMG_Load(argv[1]);
    // Simulate reads a pixel as one Uint32, so the picture is brought to a four-byte format
    // whatever the file held. A failed load leaves both pointers null; SDL_FreeSurface ignores
    // null, and the single test below catches either failure.
    SDL_Surface* picture =
        loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_FreeSurface(loaded);
    if (!picture) {
        std::fprintf(stderr, "colour_vision: %s: %s\n", argv[1], IMG_GetError());
        return 2;
    }
    Simulate(picture, std::string_view(argv[3]) == "deuteranopia" ? kDeuteranopia : kProtanopia);
    const int saved = IMG_SavePNG(picture, argv[2]);
    SDL_FreeSurface(picture);
    if (saved != 0) {
        std::fprintf(stderr, "colour_vision: %s: %s\n", argv[2], IMG_GetError());
        return 2;
    }
    return 0;
}
