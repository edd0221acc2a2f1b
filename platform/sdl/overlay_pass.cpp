// The debug overlay's lines, drawn on a dark panel at the top left over everything.

#include <algorithm>
#include <cmath>

#include "platform/sdl/draw_context.h"
#include "platform/ui/ui_rect.h"

namespace deflect {
namespace {

constexpr float kFontPixels = 15;
constexpr float kLineSkip = 19;
constexpr float kPanelWidth = 620;
constexpr float kMargin = 8;

}  // namespace

void DrawOverlay(DrawContext& context, const std::vector<std::string>& lines) {
    if (lines.empty()) return;
    // Three lines make 16 + 57 = 73 reference pixels. Reference y grows upwards, so the panel
    // starts 73 below the top edge; the output y used further down grows downwards.
    const float height = kMargin * 2 + kLineSkip * static_cast<float>(lines.size());
    const Vec2 min{0, UiRect::kReferenceHeight - height};
    const SDL_Rect panel = OutputArea(context.box, min, {kPanelWidth, height});
    const float left = static_cast<float>(panel.x), top = static_cast<float>(panel.y);
    const float right = left + static_cast<float>(panel.w);
    const float bottom = top + static_cast<float>(panel.h);
    context.canvas.Fill({{{left, top}, {right, top}, {right, bottom}, {left, bottom}}},
                        {0, 0, 0, 0.75f});
    if (!context.text.HasFont()) return;
    // At a scale of 0.5 the 15 pixels come to 7.5 and round to 8; the floor of 1 keeps a tiny
    // window from asking for size 0.
    const int pixels = std::max(1, static_cast<int>(std::lround(kFontPixels * context.box.scale)));
    // y starts one line above the first because the loop steps before it draws; a line with no
    // texture is skipped but still takes up its row.
    float y = top + kMargin * context.box.scale - kLineSkip * context.box.scale;
    for (const std::string& text : lines) {
        y += kLineSkip * context.box.scale;
        const TextLine line = context.text.Line(text, pixels, false, {235, 235, 240, 255});
        if (!line.texture) continue;
        context.canvas.Copy(line.texture,
                            {left + kMargin * context.box.scale, y, static_cast<float>(line.width),
                             static_cast<float>(line.height)},
                            255);
    }
}

}  // namespace deflect
