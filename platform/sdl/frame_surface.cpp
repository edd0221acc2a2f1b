/*
 * Owns a surface, the SDL software renderer that draws into it and the game's renderer on top,
 * built in that order and torn down in reverse. A screenshot builds such a frame just for itself,
 * draws the engine once and saves the surface.
 */
#include "platform/sdl/frame_surface.h"

#include <stdexcept>

#include <SDL_image.h>
#include <fmt/format.h>

#include "platform/engine/engine.h"

namespace deflect {

FrameSurface::FrameSurface(int width, int height, const std::filesystem::path& dataRoot) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_)
        throw std::runtime_error(
            fmt::format("cannot make a {}x{} frame: {}", width, height, SDL_GetError()));
    software_ = SDL_CreateSoftwareRenderer(surface_);
    if (!software_) {
        // The destructor does not run when a constructor throws, so the surface is freed by hand.
        SDL_FreeSurface(surface_);
        throw std::runtime_error(
            fmt::format("cannot start the software renderer: {}", SDL_GetError()));
    }
    renderer_ = std::make_unique<Renderer>(software_, surface_, dataRoot);
}

FrameSurface::~FrameSurface() {
    // Its textures belong to the software renderer, so the game's renderer goes first.
    renderer_.reset();
    // The software renderer draws into the surface, so it goes before it.
    SDL_DestroyRenderer(software_);
    SDL_FreeSurface(surface_);
}

bool FrameSurface::Draw(Engine& engine) {
    return renderer_->Draw(engine, surface_->w, surface_->h);
}

void FrameSurface::SavePng(const std::filesystem::path& file) const {
    if (IMG_SavePNG(surface_, file.c_str()) != 0)
        throw std::runtime_error(
            fmt::format("cannot write the screenshot {}: {}", file.string(), IMG_GetError()));
}

void WriteScreenshot(Engine& engine, const std::filesystem::path& file) {
    FrameSurface frame(FrameSurface::kScreenshotWidth, FrameSurface::kScreenshotHeight,
                       engine.dataRoot());
    // The new surface holds no picture until this has run, so it must come before SavePng.
    frame.Draw(engine);
    frame.SavePng(file);
}

}  // namespace deflect
