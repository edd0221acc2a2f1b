// The world: sprites and world-space lines by order, then scene order; particle bursts on top.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/drawing/particle_burst.h"
#include "platform/engine/engine.h"
#include "platform/graphics/line_renderer.h"
#include "platform/graphics/particle_effect.h"
#include "platform/graphics/sprite.h"
#include "platform/physics/colliders.h"
#include "platform/sdl/draw_context.h"
#include "platform/ui/ui_rect.h"

namespace deflect {
namespace {

constexpr int kHexagonCorners = 6;
// A sprite's label is this share of its height.
constexpr float kLabelHeight = 0.5f;

// Exactly one of sprite and line is set, and DrawWorld picks the draw call by testing sprite. An
// object with both components gets two items of the same order.
struct WorldItem {
    int32_t order;
    const GameObject* object;
    const Sprite* sprite;  // or
    const LineRenderer* line;
};

Color Clamped(Color color) {
    color.a = std::clamp(color.a, 0.0f, 1.0f);
    return color;
}

// A polygon sprite takes its collider's outline; without one it is a hexagon in its size.
std::vector<Vec2> PolygonPoints(const GameObject& object, const Sprite& sprite) {
    // The outline is in the object's own units, before scaling; DrawSprite's frame applies the
    // scale. sprite.size plays no part here.
    if (const auto* collider = object.GetComponent<PolygonCollider>()) {
        std::vector<Vec2> points;
        for (Vec2 p : collider->points) points.push_back(p + collider->offset.xy());
        return points;
    }
    std::vector<Vec2> points;
    for (int i = 0; i < kHexagonCorners; ++i) {
        // Corners lie 60 degrees apart, the first on the +x side. A size of 2 by 2 gives (1, 0),
        // then about (0.5, 0.87), so the hexagon spans the full width but only about 1.73 of the
        // height.
        const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kHexagonCorners;
        points.push_back(
            {std::cos(angle) * sprite.size.x / 2, std::sin(angle) * sprite.size.y / 2});
    }
    return points;
}

// Upright whatever the sprite's turn, so "+3" and "N" always read.
void DrawLabel(DrawContext& context, const Sprite& sprite, Vec2 origin, Vec2 worldSize,
               float alpha) {
    if (sprite.label.empty()) return;
    // A mirrored sprite has a negative scale; abs keeps the caption's box positive.
    const Vec2 size{std::abs(worldSize.x) * context.OutputPixelsPerUnit(),
                    std::abs(worldSize.y) * context.OutputPixelsPerUnit()};
    // A sprite 80 output pixels tall gets a 40 pixel caption; the lower limit keeps a tiny sprite
    // from asking for a size of 0.
    const int pixels = std::max(1, static_cast<int>(std::lround(size.y * kLabelHeight)));
    context.Caption(sprite.label, {pixels, true, "center"}, Clamped(sprite.labelColor), alpha,
                    origin - size * 0.5f, size);
}

void DrawSprite(DrawContext& context, const GameObject& object, const Sprite& sprite,
                Placement pose) {
    const Color color = Clamped(sprite.DrawnColor());
    // A fully transparent sprite skips its label too, whatever the alpha of labelColor.
    if (color.a <= 0) return;
    const Vec3 scale = object.LossyScale();
    const Vec2 origin = context.WorldToOutput(pose.position.xy());
    const auto map = [&context](Vec2 v) { return context.WorldVector(v); };
    if (sprite.shape == "polygon") {
        // Polygon points already carry their size, so the frame gets the scale alone; multiplying
        // by sprite.size, as for the other shapes below, would size a hexagon twice. This branch
        // returns before DrawLabel, so a polygon shows no label.
        const ShapeFrame frame = TurnedFrame(origin, pose.rotation, {scale.x, scale.y}, map);
        context.canvas.Fill(PolygonContours(frame, PolygonPoints(object, sprite), {}), color);
        return;
    }
    const ShapeFrame frame =
        TurnedFrame(origin, pose.rotation, {sprite.size.x * scale.x, sprite.size.y * scale.y}, map);
    if (sprite.shape == "image")
        context.Picture(sprite.image, frame, {}, color, {});
    else
        context.Shape(sprite.shape, frame, {}, color, {}, object.Path());
    DrawLabel(context, sprite, origin, {sprite.size.x * scale.x, sprite.size.y * scale.y},
              color.a);
}

// The points are taken as world positions: the object's own position, turn and scale are not
// applied. Widths are in world units, so 0.1 at 80 output pixels per unit is 8 pixels.
void DrawWorldLine(DrawContext& context, const LineRenderer& line) {
    std::vector<Vec2> points;
    for (Vec2 p : line.points) points.push_back(context.WorldToOutput(p));
    const float k = context.OutputPixelsPerUnit();
    context.Line(points, line.startWidth * k, line.endWidth * k, Clamped(line.color));
}

void DrawBurst(DrawContext& context, const GameObject& object, const ParticleEffect& effect,
               Vec2 place) {
    const Color color = Clamped(effect.color);
    const BurstShape burst{effect.count, effect.duration, effect.speed, effect.size};
    const auto map = [&context](Vec2 v) { return context.WorldVector(v); };
    for (int32_t i = 0; i < effect.count; ++i) {
        // Each particle is worked out afresh from the burst, its index and the effect's age, so
        // this loop keeps no particle state between frames. The offset is added to place in world
        // units, without the object's rotation or scale.
        const Particle particle = BurstParticle(burst, i, effect.age);
        Color tint = color;
        tint.a *= particle.alpha;
        if (tint.a <= 0) continue;
        const ShapeFrame frame = TurnedFrame(context.WorldToOutput(place + particle.offset), 0,
                                             {particle.size, particle.size}, map);
        context.Shape("circle", frame, {}, tint, {}, object.Path());
    }
}

}  // namespace

void DrawWorld(Engine& engine, DrawContext& context) {
    const std::vector<GameObject*> objects = engine.Objects();
    std::vector<WorldItem> items;
    std::vector<std::pair<const GameObject*, const ParticleEffect*>> bursts;
    for (const GameObject* each : objects) {
        const GameObject& object = *each;
        if (!object.ActiveInHierarchy()) continue;
        const auto* sprite = object.GetComponent<Sprite>();
        // Pushed before the object's line, which takes the same order, so the stable sort leaves
        // the line on top of its own sprite.
        if (sprite) items.push_back({sprite->order, &object, sprite, nullptr});
        // A line on a UI object is in screen pixels and drawn with the UI.
        if (const auto* line = object.GetComponent<LineRenderer>();
            line && !object.GetComponent<UiRect>())
            items.push_back({sprite ? sprite->order : 0, &object, nullptr, line});
        if (const auto* effect = object.GetComponent<ParticleEffect>(); effect && effect->playing)
            bursts.emplace_back(&object, effect);
    }
    // Has to be stable: objects A, B, C with orders 1, 0, 1 draw as B, A, C. A plain sort could
    // swap A and C, and overlapping sprites of equal order would lose their scene order.
    std::stable_sort(items.begin(), items.end(),
                     [](const WorldItem& a, const WorldItem& b) { return a.order < b.order; });
    for (const WorldItem& item : items) {
        if (item.sprite)
            DrawSprite(context, *item.object, *item.sprite, engine.DrawnPlacement(*item.object));
        else
            DrawWorldLine(context, *item.line);
    }
    // Bursts never enter the sort, so the order of a sprite on the same object has no effect on
    // them.
    for (const auto& [object, effect] : bursts)
        DrawBurst(context, *object, *effect, engine.DrawnPlacement(*object).position.xy());
}

}  // namespace deflect
