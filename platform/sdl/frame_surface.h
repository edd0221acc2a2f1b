#pragma once
// An offscreen frame: a 32-bit surface with SDL's software renderer over it and the game's
// renderer on top. The window shows it; a screenshot saves it.

#include <filesystem>
#include <memory>

#include <SDL.h>

#include "platform/sdl/renderer.h"

namespace deflect {

class Engine;

class FrameSurface {
public:
    static constexpr int kScreenshotWidth = 1280;
    static constexpr int kScreenshotHeight = 720;

    // Throws std::runtime_error when SDL cannot make the surface.
    FrameSurface(int width, int height, const std::filesystem::path& dataRoot);
    ~FrameSurface();
    FrameSurface(const FrameSurface&) = delete;
    FrameSurface& operator=(const FrameSurface&) = delete;

    // True when it drew: a frame that looks as the last one leaves the surface as it is.
    bool Draw(Engine& engine);
    // Throws std::runtime_error when the file cannot be written.
    void SavePng(const std::filesystem::path& file) const;

    SDL_Surface* surface() const { return surface_; }
    Renderer& renderer() { return *renderer_; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* software_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
};

// The engine's current frame at 1280x720, as PNG.
void WriteScreenshot(Engine& engine, const std::filesystem::path& file);

}  // namespace deflect
