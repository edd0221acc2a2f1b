/*
 * Turns shapes, pictures, captions and lines into canvas calls in output pixels. Nothing is drawn
 * here: the canvas notes each call until its frame ends. Input that cannot be drawn as asked falls
 * back to a plain box, while invisible or empty captions and lines are skipped early.
 */
#include "platform/sdl/draw_context.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "platform/drawing/palette.h"
#include "platform/log/log.h"

namespace deflect {
namespace {
// Thinner lines vanish between pixels.
constexpr float kThinnestLinePixels = 1;

float AlignedLeft(const std::string& align, float left, float width, float lineWidth) {
    if (align == "left") return left;
    if (align == "right") return left + width - lineWidth;
    return left + (width - lineWidth) / 2;
}
}  // namespace

// The reference y runs up and the output y down, so the top-left corner comes from min.y +
// extent.y. Edges are rounded, not sizes, so areas that share an edge meet without a gap: edges at
// 10.4 and 20.6 give left 10 and width 11, and a neighbour starting at 20.6 begins at 21.
SDL_Rect OutputArea(const Letterbox& box, Vec2 min, Vec2 extent) {
    const Vec2 topLeft = box.ToOutput({min.x, min.y + extent.y});
    const Vec2 bottomRight = box.ToOutput({min.x + extent.x, min.y});
    const int left = static_cast<int>(std::lround(topLeft.x));
    const int top = static_cast<int>(std::lround(topLeft.y));
    return {left, top, static_cast<int>(std::lround(bottomRight.x)) - left,
            static_cast<int>(std::lround(bottomRight.y)) - top};
}

void DrawContext::Shape(const std::string& shape, const ShapeFrame& frame, LocalBox local,
                        Color color, Fill fill, const std::string& owner) {
    std::vector<Contour> contours;
    if (!ShapeContours(shape, frame, local, fill, CornerPixels(), contours)) {
        if (warned.insert(shape).second)
            Log::Write(fmt::format("{}: no shape '{}'; drawn as a box", owner, shape));
        ShapeContours("box", frame, local, fill, 0, contours);
    }
    canvas.Fill(std::move(contours), color);
}

void DrawContext::Picture(const std::string& name, const ShapeFrame& frame, LocalBox local,
                          Color color, Fill fill) {
    // An empty name goes straight to the box without asking the cache for a file.
    SDL_Texture* texture = name.empty() ? nullptr : images.Get(name);
    if (!texture) {
        std::vector<Contour> contours;
        ShapeContours("box", frame, local, fill, 0, contours);
        canvas.Fill(std::move(contours), palette::kMissing);
        return;
    }
    float u1 = 1;
    if (fill.kind == FillKind::Horizontal) {
        u1 = std::clamp(fill.amount, 0.0f, 1.0f);
        // A horizontal fill cuts the picture instead of squeezing it: amount 0.25 on a box from
        // -0.5 to 0.5 moves the right edge to -0.25 and shows the left quarter of the texture.
        // Other fills show the whole picture.
        local.max.x = local.min.x + (local.max.x - local.min.x) * u1;
    }
    const Vec2 corners[4] = {frame.At(local.min), frame.At({local.max.x, local.min.y}),
                             frame.At(local.max), frame.At({local.min.x, local.max.y})};
    canvas.Picture(texture, corners, color, u1);
}

void DrawContext::Caption(const std::string& words, const TextStyle& style, Color color,
                          float alpha, Vec2 topLeft, Vec2 size) {
    const float shown = color.a * alpha;
    if (shown <= 0 || words.empty() || !text.HasFont()) return;
    const TextLayout& layout =
        text.Fit(words, style.pixels, style.bold, static_cast<int>(std::ceil(size.x)),
                 static_cast<int>(std::ceil(size.y)));
    if (layout.lines.empty()) return;
    const float blockHeight = static_cast<float>(layout.lines.size()) * layout.lineSkip;
    // Three lines of skip 20 in an area 100 high make a block of 60, which starts 20 below the
    // top.
    float y = topLeft.y + (size.y - blockHeight) / 2;
    const SDL_Color sdl = ToSdlColor(color);
    for (size_t i = 0; i < layout.lines.size(); ++i, y += layout.lineSkip) {
        const TextLine line = text.Line(layout.lines[i], layout.pixelSize, style.bold, sdl);
        if (!line.texture) continue;
        const SDL_FRect target{AlignedLeft(style.align, topLeft.x, size.x, line.width),
                               y + (layout.lineSkip - line.height) / 2.0f,
                               static_cast<float>(line.width), static_cast<float>(line.height)};
        // Only the alpha byte of this white is used: shown 0.5 becomes 128.
        canvas.Copy(line.texture, target, ToSdlColor({1, 1, 1, shown}).a);
    }
}

void DrawContext::Line(const std::vector<Vec2>& points, float startWidth, float endWidth,
                       Color color) {
    if (points.size() < 2 || color.a <= 0) return;
    // Each end is widened on its own, so a line tapering to 0 still ends one pixel wide.
    canvas.Fill({LineContour(points, std::max(startWidth, kThinnestLinePixels),
                             std::max(endWidth, kThinnestLinePixels))},
                color);
}

}  // namespace deflect
