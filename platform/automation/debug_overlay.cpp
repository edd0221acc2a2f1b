/*
 * Builds the text of a developer overlay from smoothed frame timings and the object under the
 * pointer. FrameTook feeds the averages that Lines prints; Lines asks ObjectAt for the object and
 * lays out its ObjectState, the same JSON the state dump holds. ObjectAt tries UI rectangles in
 * reference pixels first and turns the point into world space only for sprites.
 */
#include "platform/automation/debug_overlay.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/automation/state_dump.h"
#include "platform/engine/engine.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/sprite.h"
#include "platform/graphics/world_view.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/ui_rect.h"

namespace deflect {
namespace {

// Frame times are smoothed over about half a second at 60 frames a second, so they can be read.
constexpr double kSmoothing = 0.05;
constexpr size_t kMaxValueLength = 64;

const UiRect* UiUnder(const GameObject& object, Vec2 reference) {
    const auto* rect = object.GetComponent<UiRect>();
    return rect && rect->Contains(reference) && ScrollView::Reveals(object, reference) ? rect
                                                                                       : nullptr;
}

// Whether the point lies in the sprite's box, turned with its object.
bool SpriteCovers(const GameObject& object, const Sprite& sprite, Vec2 world) {
    // Turning the offset back by the object's angle puts it in the box's own axes: at a rotation
    // of 90, an offset of (0, 2) becomes localX 2 and localY 0, so it is tested against the width.
    const Vec3 at = object.Position(), scale = object.LocalScale();
    const float radians = object.Rotation() / kDegreesPerRadian;
    const float dx = world.x - at.x, dy = world.y - at.y;
    const float localX = dx * std::cos(radians) + dy * std::sin(radians);
    const float localY = -dx * std::sin(radians) + dy * std::cos(radians);
    // A negative scale mirrors the sprite; without the absolute value its half-size would be
    // negative and no point would match.
    return std::abs(localX) <= std::abs(sprite.size.x * scale.x) / 2 &&
           std::abs(localY) <= std::abs(sprite.size.y * scale.y) / 2;
}

std::string Shortened(std::string text) {
    // The dots count towards the limit: a 100-byte text keeps 61 bytes and comes out 64 long.
    if (text.size() > kMaxValueLength) text = text.substr(0, kMaxValueLength - 3) + "...";
    return text;
}

}  // namespace

void DebugOverlay::FrameTook(double frameSeconds, double workSeconds) {
    // Zero means nothing measured yet; the first sample is taken whole, so the average does not
    // creep up from zero.
    if (frameSeconds_ == 0) {
        frameSeconds_ = frameSeconds;
        workSeconds_ = workSeconds;
        return;
    }
    // Moves 5% of the way to the new value: an average of 0.016 and a frame of 0.036 give 0.017.
    frameSeconds_ += (frameSeconds - frameSeconds_) * kSmoothing;
    workSeconds_ += (workSeconds - workSeconds_) * kSmoothing;
}

const GameObject* DebugOverlay::ObjectAt(Engine& engine, Vec2 reference) {
    const std::vector<GameObject*> objects = engine.Objects();
    // Walked backwards, so the latest in scene order wins among overlapping UI objects.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        if ((*it)->ActiveInHierarchy() && UiUnder(**it, reference)) return *it;
    const Camera* camera = Camera::FirstActive(engine);
    const Vec2 world = (camera ? WorldView::Of(*camera) : WorldView::Default()).ToWorld(reference);
    // The sprite drawn on top: the highest order, then the latest in scene order.
    const GameObject* found = nullptr;
    int32_t foundOrder = 0;
    for (const GameObject* object : objects) {
        const auto* sprite = object->GetComponent<Sprite>();
        if (!sprite || !object->ActiveInHierarchy() || !SpriteCovers(*object, *sprite, world))
            continue;
        // Without the check for a first hit, a sprite with a negative order would lose to the
        // starting 0.
        if (!found || sprite->order >= foundOrder) {
            found = object;
            foundOrder = sprite->order;
        }
    }
    return found;
}

std::vector<std::string> DebugOverlay::Lines(Engine& engine, Vec2 pointer) const {
    const Time& time = engine.time();
    std::vector<std::string> lines = {
        fmt::format("{:.0f} fps, {:.2f} ms of work a frame (F3 hides)",
                    frameSeconds_ > 0 ? 1 / frameSeconds_ : 0.0, workSeconds_ * 1000),
        fmt::format("{} at {:.2f} s, time scale {}, {} objects", engine.ActiveScene().name,
                    time.realtimeSinceStartup, time.timeScale, engine.Objects().size())};
    const GameObject* object = ObjectAt(engine, pointer);
    if (!object) {
        lines.push_back("nothing under the pointer");
        return lines;
    }
    const nlohmann::json state = ObjectState(*object);
    lines.push_back(fmt::format("{} [{}] at {} rotation {} scale {}",
                                state["path"].get<std::string>(), state["tag"].get<std::string>(),
                                state["position"].dump(), state["rotation"].dump(),
                                state["scale"].dump()));
    for (const auto& component : state["components"]) {
        lines.push_back("  " + component["type"].get<std::string>());
        for (const auto& [name, value] : component["fields"].items())
            lines.push_back(Shortened("    " + name + ": " + value.dump()));
    }
    // The marker takes a line of its own: 40 lines become the first 35 plus the dots.
    if (lines.size() > kMaxLines) {
        lines.resize(kMaxLines - 1);
        lines.push_back("    ...");
    }
    return lines;
}

}  // namespace deflect
