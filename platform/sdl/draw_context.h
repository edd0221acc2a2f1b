#pragma once
// What the world and UI passes share while one frame is drawn.

#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/drawing/letterbox.h"
#include "platform/drawing/shapes.h"
#include "platform/graphics/world_view.h"
#include "platform/sdl/canvas.h"
#include "platform/sdl/image_cache.h"
#include "platform/sdl/text_cache.h"

namespace deflect {

class Engine;

// Rounded boxes round their corners by this many reference pixels (less on thin boxes), and a
// spiked box's teeth are as deep.
inline constexpr float kCornerReferencePixels = 14;

struct TextStyle {
    int pixels = 1;
    bool bold = false;
    std::string align;  // left | right | anything else centres
};

struct DrawContext {
    Canvas& canvas;
    Letterbox box;
    SDL_Rect screen;  // the reference surface's area in output pixels
    WorldView view;
    TextCache& text;
    ImageCache& images;
    std::optional<Vec2> hover;      // the mouse, in reference pixels
    std::set<std::string>& warned;  // unknown shapes already reported

    // World vectors and points to output pixels (the view, then the letterbox).
    float OutputPixelsPerUnit() const { return view.pixelsPerUnit * box.scale; }
    Vec2 WorldToOutput(Vec2 world) const { return box.ToOutput(view.ToReference(world)); }
    Vec2 WorldVector(Vec2 v) const {
        return {v.x * OutputPixelsPerUnit(), -v.y * OutputPixelsPerUnit()};
    }
    Vec2 ReferenceVector(Vec2 v) const { return {v.x * box.scale, -v.y * box.scale}; }
    float CornerPixels() const { return kCornerReferencePixels * box.scale; }

    // Draws a named shape, or a box with one log line for a name no shape has.
    void Shape(const std::string& shape, const ShapeFrame& frame, LocalBox local, Color color,
               Fill fill, const std::string& owner);
    // A picture from assets/ over the local box, tinted; a box in the missing colour without it.
    void Picture(const std::string& name, const ShapeFrame& frame, LocalBox local, Color color,
                 Fill fill);
    // Text wrapped and made smaller until it fits the area (output pixels, y down), centred
    // vertically and aligned by the style, at the colour's alpha times alpha.
    void Caption(const std::string& words, const TextStyle& style, Color color, float alpha,
                 Vec2 topLeft, Vec2 size);
    // A polyline in output pixels, its width going from start to end.
    void Line(const std::vector<Vec2>& points, float startWidth, float endWidth, Color color);
};

// A rectangle of the reference surface (bottom-left corner, extent) in whole output pixels.
SDL_Rect OutputArea(const Letterbox& box, Vec2 min, Vec2 extent);

void DrawWorld(Engine& engine, DrawContext& context);
void DrawUi(Engine& engine, DrawContext& context);
// The debug overlay's lines in a dark panel at the top left, over everything.
void DrawOverlay(DrawContext& context, const std::vector<std::string>& lines);

// An object's frame: axes turned by its rotation and stretched by the given size, mapped to
// output pixels by the given vector mapping.
template <class MapVector>
ShapeFrame TurnedFrame(Vec2 origin, float degrees, Vec2 size, MapVector map) {
    const float radians = degrees / kDegreesPerRadian;
    const float c = std::cos(radians), s = std::sin(radians);
    return {origin, map(Vec2{c * size.x, s * size.x}), map(Vec2{-s * size.y, c * size.y})};
}

}  // namespace deflect
