/*
 * Each drawing call becomes a step holding its own copy of the numbers, and the same numbers go
 * into the running signature. EndFrame compares that signature with the one last drawn and either
 * replays the steps in order through the Draw overloads or throws them away. SDL steps only mark
 * the queue as filled; the others flush it first, because they write to the same surface directly.
 */
#include "platform/sdl/canvas.h"

#include <algorithm>
#include <cmath>

namespace deflect {
namespace {

Uint8 Channel(float value) {
    // Rounds to the nearest step: 0.5 gives 127.5, so 128.
    return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// The kinds of step, so that different steps with the same numbers sign differently.
enum class Kind : uint64_t { Clip = 1, Paint, Fill, Picture, Copy };

void Sign(FrameSignature& signature, SDL_Color color) {
    // One byte per channel, red lowest: r 1, g 2, b 3, a 4 pack to 0x04030201.
    signature.Add(uint64_t{color.r} | uint64_t{color.g} << 8 | uint64_t{color.b} << 16 |
                  uint64_t{color.a} << 24);
}

void Sign(FrameSignature& signature, const std::optional<SDL_Rect>& area) {
    // Whether there is an area is signed first, so no area differs from an area of zeros.
    signature.Add(area.has_value());
    if (!area) return;
    signature.Add(area->x);
    signature.Add(area->y);
    signature.Add(area->w);
    signature.Add(area->h);
}

void Sign(FrameSignature& signature, Vec2 point) {
    signature.Add(point.x);
    signature.Add(point.y);
}

std::optional<SDL_Rect> AreaOf(const SDL_Rect* area) {
    return area ? std::optional<SDL_Rect>(*area) : std::nullopt;
}

}  // namespace

SDL_Color ToSdlColor(Color color) {
    return {Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
}

Canvas::Canvas(SDL_Renderer* renderer, SDL_Surface* surface)
    : renderer_(renderer), surface_(surface), rasterizer_(surface) {}

void Canvas::SetClip(const SDL_Rect* clip) {
    ClipStep step{AreaOf(clip)};
    noted_.Add(static_cast<uint64_t>(Kind::Clip));
    Sign(noted_, step.area);
    steps_.emplace_back(step);
}

void Canvas::Paint(Color color, const SDL_Rect* area) {
    PaintStep step{ToSdlColor(color), AreaOf(area)};
    noted_.Add(static_cast<uint64_t>(Kind::Paint));
    Sign(noted_, step.color);
    Sign(noted_, step.area);
    steps_.emplace_back(step);
}

void Canvas::Fill(std::vector<Contour> contours, Color color) {
    // An invisible fill is not noted at all, so it cannot cause a redraw.
    if (contours.empty() || color.a <= 0) return;
    FillStep step{std::move(contours), ToSdlColor(color)};
    noted_.Add(static_cast<uint64_t>(Kind::Fill));
    Sign(noted_, step.color);
    for (const Contour& contour : step.contours) {
        // The length goes in ahead of the points, so the signature also tells where each contour
        // ends.
        noted_.Add(contour.size());
        for (Vec2 point : contour) Sign(noted_, point);
    }
    steps_.emplace_back(std::move(step));
}

void Canvas::Picture(SDL_Texture* texture, const Vec2 (&corners)[4], Color tint, float u1) {
    const SDL_Color color = ToSdlColor(tint);
    // The corners start at the bottom left while v runs downwards, so the bottom two take v = 1
    // and the top two v = 0.
    PictureStep step{texture,
                     {{{corners[0].x, corners[0].y}, color, {0, 1}},
                      {{corners[1].x, corners[1].y}, color, {u1, 1}},
                      {{corners[2].x, corners[2].y}, color, {u1, 0}},
                      {{corners[3].x, corners[3].y}, color, {0, 0}}}};
    noted_.Add(static_cast<uint64_t>(Kind::Picture));
    // The texture is signed by address; its pixels are not looked at.
    noted_.Add(static_cast<const void*>(texture));
    Sign(noted_, color);
    noted_.Add(u1);
    for (Vec2 corner : corners) Sign(noted_, corner);
    steps_.emplace_back(step);
}

void Canvas::Copy(SDL_Texture* texture, const SDL_FRect& target, Uint8 alpha) {
    CopyStep step{texture, target, alpha};
    noted_.Add(static_cast<uint64_t>(Kind::Copy));
    noted_.Add(static_cast<const void*>(texture));
    Sign(noted_, Vec2{target.x, target.y});
    Sign(noted_, Vec2{target.w, target.h});
    noted_.Add(alpha);
    steps_.emplace_back(step);
}

bool Canvas::EndFrame() {
    const uint64_t signature = noted_.value();
    // An empty drawn_ differs from every signature, so the first frame, and the one after Forget,
    // is drawn.
    const bool changed = drawn_ != signature;
    if (changed) {
        for (const Step& step : steps_) std::visit([this](const auto& each) { Draw(each); }, step);
        // Pictures queued by the last steps reach the surface here, before the caller reads it.
        Flush();
        drawn_ = signature;
    }
    steps_.clear();
    noted_ = {};
    return changed;
}

void Canvas::Draw(const ClipStep& step) {
    Flush();
    SDL_RenderSetClipRect(renderer_, step.area ? &*step.area : nullptr);
    // SDL takes null as no clipping; the rasterizer is given the whole surface instead.
    rasterizer_.SetClip(step.area.value_or(SDL_Rect{0, 0, surface_->w, surface_->h}));
}

void Canvas::Draw(const PaintStep& step) {
    Flush();
    if (step.area)
        rasterizer_.Paint(*step.area, step.color);
    else
        rasterizer_.Paint({0, 0, surface_->w, surface_->h}, step.color, false);
}

void Canvas::Draw(const FillStep& step) {
    Flush();
    rasterizer_.Fill(step.contours, step.color);
}

void Canvas::Draw(const PictureStep& step) {
    // Two triangles that share the diagonal from corner 0 to corner 2.
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, step.texture, step.vertices, 4, indices, 6);
    queued_ = true;
}

void Canvas::Draw(const CopyStep& step) {
    // Alpha is a setting of the texture, not of the copy, so it is set before each one.
    SDL_SetTextureAlphaMod(step.texture, step.alpha);
    SDL_RenderCopyF(renderer_, step.texture, nullptr, &step.target);
    queued_ = true;
}

void Canvas::Flush() {
    if (!queued_) return;
    SDL_RenderFlush(renderer_);
    queued_ = false;
}

}  // namespace deflect
