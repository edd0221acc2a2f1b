#pragma once
// The game's window: resizable, 1280x720 to start, full screen on request. Each frame is drawn
// by the software renderer into a surface of the window's size, then either uploaded to a
// streaming texture a GPU renderer presents with vsync, or copied to the window's own surface.

#include <memory>
#include <string>
#include <string_view>

#include <SDL.h>

#include "platform/engine/math.h"

namespace deflect {

class Window {
public:
    static constexpr int kStartWidth = 1280;
    static constexpr int kStartHeight = 720;

    // nullptr when no display can be opened; SDL_GetError says why. presentation is "gpu",
    // "surface", or "auto": the GPU when the machine has one this process may use.
    static std::unique_ptr<Window> Open(const std::string& title, std::string_view presentation);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The window's size in output pixels, which the frame surface should have.
    void OutputSize(int& width, int& height) const;
    // A point in window coordinates (mouse) to output pixels.
    Vec2 WindowToOutput(Vec2 point) const;
    void Present(SDL_Surface* frame);
    void ToggleFullScreen();
    // Waits for the display when on (GPU presentation only); off, the frame loop keeps its own
    // time.
    void SetVsync(bool on);
    // The display's refresh rate, 60 when it does not say.
    int RefreshRate() const;
    Uint32 Id() const { return SDL_GetWindowID(window_); }

private:
    Window(SDL_Window* window, SDL_Renderer* renderer);
    bool MatchTexture(int width, int height);

    SDL_Window* window_;
    SDL_Renderer* renderer_;  // nullptr: frames go to the window's surface
    SDL_Texture* texture_ = nullptr;
    int textureWidth_ = 0, textureHeight_ = 0;
};

}  // namespace deflect
