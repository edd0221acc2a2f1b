// The UI over the world, in scene order: each object's line, image and text, on the reference
// surface's pixels, clipped to the scroll views it lies under.

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/graphics/line_renderer.h"
#include "platform/sdl/draw_context.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"

namespace deflect {
namespace {

// A hovered button looks this far from its normal tint towards its pressed one.
constexpr float kHoverShare = 0.45f;
// A disabled button's captions fade with it.
constexpr float kDisabledTextAlpha = 0.5f;

Color Times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

Color Clamped(Color color) {
    color.a = std::clamp(color.a, 0.0f, 1.0f);
    return color;
}

struct UiPlace {
    ShapeFrame frame;
    LocalBox local;
};

// The rectangle turns about its pivot, which is the object's position.
UiPlace PlaceOf(const DrawContext& context, const GameObject& object, const UiRect& rect) {
    const Vec2 extent = rect.Extent();
    const Vec2 origin = context.box.ToOutput(object.Position().xy());
    const auto map = [&context](Vec2 v) { return context.ReferenceVector(v); };
    return {TurnedFrame(origin, object.Rotation(), extent, map),
            {{-rect.pivot.x, -rect.pivot.y}, {1 - rect.pivot.x, 1 - rect.pivot.y}}};
}

Color ButtonTint(const DrawContext& context, const Button& button, const UiRect& rect) {
    const Color tint = button.Tint();
    const bool hovered =
        button.interactable && !button.pressed && context.hover && rect.Contains(*context.hover);
    return hovered ? Mix(tint, button.pressedColor, kHoverShare) : tint;
}

void DrawImage(DrawContext& context, const GameObject& object, const Image& image,
               const UiPlace& place, Color tint) {
    const Color color = Clamped(Times(image.color, tint));
    if (color.a <= 0) return;
    const Fill fill = Fill::Parse(image.fill, image.fillAmount);
    if (image.shape == "image")
        context.Picture(image.image, place.frame, place.local, color, fill);
    else
        context.Shape(image.shape, place.frame, place.local, color, fill, object.Path());
}

// Texts stay upright: they take their rectangle's place and size but not its turn.
void DrawText(DrawContext& context, const Text& text, const UiRect& rect, float alpha) {
    const Vec2 min = rect.Min(), extent = rect.Extent();
    const Vec2 topLeft = context.box.ToOutput({min.x, min.y + extent.y});
    const int pixels =
        std::max(1, static_cast<int>(std::lround(text.fontSize * context.box.scale)));
    context.Caption(text.text, {pixels, text.bold, text.align}, Clamped(text.color), alpha,
                    topLeft, extent * context.box.scale);
}

// A UI line's points are reference pixels; its widths are world units, as in the world. On an
// object with an image it shows only as much as the image does.
void DrawUiLine(DrawContext& context, const LineRenderer& line, const Image* image) {
    Color color = Clamped(line.color);
    if (image) color.a *= std::clamp(image->color.a, 0.0f, 1.0f);
    std::vector<Vec2> points;
    for (Vec2 p : line.points) points.push_back(context.box.ToOutput(p));
    const float k = context.OutputPixelsPerUnit();
    context.Line(points, line.startWidth * k, line.endWidth * k, color);
}

// A disabled button's texts fade, its own caption and those on it (a card's number and grade).
bool InDisabledButton(const GameObject& object) {
    for (const GameObject* at = &object; at; at = at->Parent())
        if (const auto* button = at->GetComponent<Button>(); button && !button->interactable)
            return true;
    return false;
}

void DrawUiObject(DrawContext& context, const GameObject& object, const UiRect& rect) {
    const auto* image = object.GetComponent<Image>();
    const auto* button = object.GetComponent<Button>();
    if (const auto* line = object.GetComponent<LineRenderer>()) DrawUiLine(context, *line, image);
    if (image) {
        const Color tint = button ? ButtonTint(context, *button, rect) : Color{};
        DrawImage(context, object, *image, PlaceOf(context, object, rect), tint);
    }
    if (const auto* text = object.GetComponent<Text>())
        DrawText(context, *text, rect, InDisabledButton(object) ? kDisabledTextAlpha : 1);
}

// Where an object may draw: inside every scroll view it lies under. Empty when nothing shows.
SDL_Rect ClipOf(const DrawContext& context, const GameObject& object) {
    SDL_Rect clip = context.screen;
    for (const GameObject* parent = object.Parent(); parent; parent = parent->Parent()) {
        const auto* rect = parent->GetComponent<UiRect>();
        if (!rect || !parent->GetComponent<ScrollView>()) continue;
        const SDL_Rect view = OutputArea(context.box, rect->Min(), rect->Extent());
        const SDL_Rect outer = clip;
        if (!SDL_IntersectRect(&outer, &view, &clip)) return {0, 0, 0, 0};
    }
    return clip;
}

}  // namespace

void DrawUi(Engine& engine, DrawContext& context) {
    SDL_Rect clip = context.screen;
    for (const GameObject* object : engine.Objects()) {
        if (!object->ActiveInHierarchy()) continue;
        const auto* rect = object->GetComponent<UiRect>();
        if (!rect) continue;
        const SDL_Rect wanted = ClipOf(context, *object);
        if (SDL_RectEmpty(&wanted)) continue;
        // Each change of clip empties SDL's queue, so only real changes are made.
        if (!SDL_RectEquals(&wanted, &clip)) {
            clip = wanted;
            context.canvas.SetClip(&clip);
        }
        DrawUiObject(context, *object, *rect);
    }
    if (!SDL_RectEquals(&clip, &context.screen)) context.canvas.SetClip(&context.screen);
}

}  // namespace deflect
