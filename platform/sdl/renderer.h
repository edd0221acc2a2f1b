#pragma once
// Draws the engine's scene onto an SDL renderer (the software renderer over a surface, for the
// window and for screenshots alike): the world through the first active camera, then the UI in
// scene order, the 1280x720 reference surface letterboxed into the output.

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>

#include "platform/engine/math.h"
#include "platform/sdl/canvas.h"
#include "platform/sdl/image_cache.h"
#include "platform/sdl/text_cache.h"

namespace deflect {

class Engine;

class Renderer {
public:
    // The renderer draws onto the surface it was made for.
    Renderer(SDL_Renderer* renderer, SDL_Surface* surface, const std::filesystem::path& dataRoot);

    // True when it drew; false when the frame would look exactly as the one the surface holds.
    bool Draw(Engine& engine, int outputWidth, int outputHeight);

    // The mouse over the window, in reference pixels, for the buttons' hover look; none for
    // touch or when the mouse is away.
    void SetHover(std::optional<Vec2> reference) { hover_ = reference; }
    // Lines drawn over everything from the next frame on; none hides the debug overlay.
    void SetOverlay(std::vector<std::string> lines) { overlay_ = std::move(lines); }

    const TextCache& text() const { return text_; }

private:
    void ReleaseWhenAsked(Engine& engine);

    Canvas canvas_;
    TextCache text_;
    ImageCache images_;
    std::optional<Vec2> hover_;
    std::vector<std::string> overlay_;
    std::set<std::string> warned_;
    int assetReleases_ = 0;
};

}  // namespace deflect
