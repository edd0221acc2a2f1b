#include "platform/sdl/canvas.h"

#include <algorithm>
#include <cmath>

namespace deflect {
namespace {
Uint8 Channel(float value) {
    return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

SDL_Color ToSdlColor(Color color) {
    return {Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
}

Canvas::Canvas(SDL_Renderer* renderer, SDL_Surface* surface)
    : renderer_(renderer), surface_(surface), rasterizer_(surface) {}

void Canvas::SetClip(const SDL_Rect* clip) {
    Finish();
    SDL_RenderSetClipRect(renderer_, clip);
    rasterizer_.SetClip(clip ? *clip : SDL_Rect{0, 0, surface_->w, surface_->h});
}

void Canvas::Fill(const std::vector<Contour>& contours, Color color) {
    if (contours.empty() || color.a <= 0) return;
    Finish();
    rasterizer_.Fill(contours, ToSdlColor(color));
}

void Canvas::Picture(SDL_Texture* texture, const Vec2 (&corners)[4], Color tint, float u1) {
    const SDL_Color color = ToSdlColor(tint);
    const SDL_Vertex vertices[4] = {{{corners[0].x, corners[0].y}, color, {0, 1}},
                                    {{corners[1].x, corners[1].y}, color, {u1, 1}},
                                    {{corners[2].x, corners[2].y}, color, {u1, 0}},
                                    {{corners[3].x, corners[3].y}, color, {0, 0}}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, texture, vertices, 4, indices, 6);
    queued_ = true;
}

void Canvas::Copy(SDL_Texture* texture, const SDL_FRect& target) {
    SDL_RenderCopyF(renderer_, texture, nullptr, &target);
    queued_ = true;
}

void Canvas::Finish() {
    if (!queued_) return;
    SDL_RenderFlush(renderer_);
    queued_ = false;
}

}  // namespace deflect
