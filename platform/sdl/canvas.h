#pragma once
// Where a frame is drawn: SDL's software renderer for pictures and text, the rasterizer for
// shapes, both over one surface. SDL queues its drawing, so its queue is emptied before the
// rasterizer touches the pixels; the order of drawing is kept.

#include <vector>

#include <SDL.h>

#include "platform/math.h"
#include "platform/sdl/rasterizer.h"

namespace deflect {

SDL_Color ToSdlColor(Color color);

class Canvas {
public:
    Canvas(SDL_Renderer* renderer, SDL_Surface* surface);

    void SetClip(const SDL_Rect* clip);
    void Fill(const std::vector<Contour>& contours, Color color);
    // A picture over four corners (bottom-left, bottom-right, top-right, top-left), tinted, its
    // u range [0, u1].
    void Picture(SDL_Texture* texture, const Vec2 (&corners)[4], Color tint, float u1);
    void Copy(SDL_Texture* texture, const SDL_FRect& target);
    // Everything queued reaches the surface.
    void Finish();

    SDL_Renderer* renderer() const { return renderer_; }

private:
    SDL_Renderer* renderer_;
    SDL_Surface* surface_;
    Rasterizer rasterizer_;
    bool queued_ = false;
};

}  // namespace deflect
