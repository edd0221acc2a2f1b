#include "platform/sdl/window.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "platform/log/log.h"

namespace deflect {
namespace {
constexpr int kFallbackRefreshRate = 60;

// A GPU this process may drive: a DRM node, or NVIDIA's control device.
bool GpuDeviceAvailable() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error))
        if (access(entry.path().c_str(), R_OK | W_OK) == 0) return true;
    return access("/dev/nvidiactl", R_OK | W_OK) == 0;
}

// Every frame is drawn on the CPU, so the GPU only gives a vsynced copy. Without a GPU that copy
// would go through a software OpenGL, which costs more than the window surface's own copy and
// about 90 MB of driver.
SDL_Renderer* MakeRenderer(SDL_Window* window, std::string_view presentation) {
    if (presentation == "surface" || (presentation == "auto" && !GpuDeviceAvailable()))
        return nullptr;
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    SDL_RendererInfo info;
    if (renderer && SDL_GetRendererInfo(renderer, &info) == 0)
        Log::Write(std::string("window: frames are shown through the GPU renderer '") + info.name +
                   "'");
    return renderer;
}
}  // namespace

std::unique_ptr<Window> Window::Open(const std::string& title, std::string_view presentation) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return nullptr;
    const auto create = [&](Uint32 flags) {
        return SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                kStartWidth, kStartHeight,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN | flags);
    };
    // A renderer draws at the screen's own density (a phone's page, a Retina display); the
    // window's surface has one pixel per window unit only.
    SDL_Window* window = create(presentation == "surface" ? 0 : SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_Renderer* renderer = MakeRenderer(window, presentation);
    if (!renderer && (SDL_GetWindowFlags(window) & SDL_WINDOW_ALLOW_HIGHDPI)) {
        SDL_DestroyWindow(window);
        window = create(0);
        if (!window) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            return nullptr;
        }
    }
    if (!renderer) {
        // SDL would put a texture of its own behind the surface; the point is to need no GL.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (!SDL_GetWindowSurface(window)) {
            SDL_DestroyWindow(window);
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            return nullptr;
        }
        Log::Write(
            "window: frames are shown through the window's surface, at the game's 60 frames a "
            "second");
    }
    SDL_SetWindowMinimumSize(window, kStartWidth / 4, kStartHeight / 4);
    return std::unique_ptr<Window>(new Window(window, renderer));
}

Window::Window(SDL_Window* window, SDL_Renderer* renderer) : window_(window), renderer_(renderer) {}

Window::~Window() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // The last part of SDL in use: quitting SDL also closes the D-Bus connection video opened.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

void Window::OutputSize(int& width, int& height) const {
    if (!renderer_ || SDL_GetRendererOutputSize(renderer_, &width, &height) != 0)
        SDL_GetWindowSize(window_, &width, &height);
}

Vec2 Window::WindowToOutput(Vec2 point) const {
    int windowWidth = 1, windowHeight = 1, outputWidth = 1, outputHeight = 1;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    OutputSize(outputWidth, outputHeight);
    return {point.x * outputWidth / std::max(windowWidth, 1),
            point.y * outputHeight / std::max(windowHeight, 1)};
}

bool Window::MatchTexture(int width, int height) {
    if (texture_ && width == textureWidth_ && height == textureHeight_) return true;
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 width, height);
    textureWidth_ = width;
    textureHeight_ = height;
    return texture_ != nullptr;
}

void Window::Present(SDL_Surface* frame) {
    if (!renderer_) {
        // Fetched each frame: a resize replaces the window's surface.
        SDL_Surface* target = SDL_GetWindowSurface(window_);
        if (!target) return;
        // Copied as it is: blending it over the last picture would only cost twice the time.
        SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(frame, nullptr, target, nullptr);
        SDL_UpdateWindowSurface(window_);
        return;
    }
    if (!MatchTexture(frame->w, frame->h)) return;
    SDL_UpdateTexture(texture_, nullptr, frame->pixels, frame->pitch);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

void Window::ToggleFullScreen() {
    const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void Window::SetVsync(bool on) {
    if (renderer_) SDL_RenderSetVSync(renderer_, on ? 1 : 0);
}

int Window::RefreshRate() const {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0)
        return kFallbackRefreshRate;
    return mode.refresh_rate;
}

}  // namespace deflect
