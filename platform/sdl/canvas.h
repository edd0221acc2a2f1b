#pragma once
// Where a frame is drawn: SDL's software renderer for pictures and text, the rasterizer for
// shapes, both over one surface. A frame's drawing is noted first, with its signature, and only
// reaches the pixels when it differs from the drawing the surface already holds: a screen where
// nothing changes costs no filling and no copying. SDL queues its drawing, so its queue is
// emptied before the rasterizer touches the pixels; the order of drawing is kept.

#include <optional>
#include <variant>
#include <vector>

#include <SDL.h>

#include "platform/drawing/frame_signature.h"
#include "platform/engine/math.h"
#include "platform/sdl/rasterizer.h"

namespace deflect {

SDL_Color ToSdlColor(Color color);

class Canvas {
public:
    Canvas(SDL_Renderer* renderer, SDL_Surface* surface);

    // The frame's drawing, in order; none reaches the surface before EndFrame.
    void SetClip(const SDL_Rect* clip);
    // Replaces what is there, alpha included; the whole surface without an area.
    void Paint(Color color, const SDL_Rect* area);
    void Fill(std::vector<Contour> contours, Color color);
    // A picture over four corners (bottom-left, bottom-right, top-right, top-left), tinted, its
    // u range [0, u1].
    void Picture(SDL_Texture* texture, const Vec2 (&corners)[4], Color tint, float u1);
    void Copy(SDL_Texture* texture, const SDL_FRect& target, Uint8 alpha);

    // Draws the frame noted since the last call, unless the surface holds the same drawing
    // already; true when it drew.
    bool EndFrame();
    // The next frame is drawn whatever it holds: textures were freed, and a new one may take
    // the place (and so the signature) of an old one.
    void Forget() { drawn_.reset(); }

private:
    struct ClipStep {
        std::optional<SDL_Rect> area;
    };
    struct PaintStep {
        SDL_Color color;
        std::optional<SDL_Rect> area;
    };
    struct FillStep {
        std::vector<Contour> contours;
        SDL_Color color;
    };
    struct PictureStep {
        SDL_Texture* texture;
        SDL_Vertex vertices[4];
    };
    struct CopyStep {
        SDL_Texture* texture;
        SDL_FRect target;
        Uint8 alpha;
    };
    using Step = std::variant<ClipStep, PaintStep, FillStep, PictureStep, CopyStep>;

    void Draw(const ClipStep& step);
    void Draw(const PaintStep& step);
    void Draw(const FillStep& step);
    void Draw(const PictureStep& step);
    void Draw(const CopyStep& step);
    void Flush();

    SDL_Renderer* renderer_;
    SDL_Surface* surface_;
    Rasterizer rasterizer_;
    std::vector<Step> steps_;
    FrameSignature noted_;
    std::optional<uint64_t> drawn_;  // the signature of what the surface holds
    bool queued_ = false;
};

}  // namespace deflect
