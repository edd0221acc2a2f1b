#include "platform/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/ui/ui_rect.h"

namespace deflect {
namespace {

// How quickly the fling speed follows the drag's, per second.
constexpr float kVelocityFollow = 10;
// Slower than this, a fling has ended.
constexpr float kStopSpeed = 1;

// The content's start edge along one axis may move within [low, high]: it keeps the view
// covered, or when it is smaller, stays at the view's start. A move never goes further out of
// that range, so content placed outside it by the game is not snapped back.
float Limited(float at, float delta, float low, float high) {
    if (delta > 0) return std::max(at, std::min(at + delta, high));
    if (delta < 0) return std::min(at, std::max(at + delta, low));
    return at;
}

}  // namespace

ScrollView* ScrollView::Around(const GameObject& object) {
    for (GameObject* parent = object.Parent(); parent; parent = parent->Parent())
        if (auto* view = parent->GetComponent<ScrollView>()) return view;
    return nullptr;
}

bool ScrollView::Reveals(const GameObject& object, Vec2 screen) {
    for (GameObject* parent = object.Parent(); parent; parent = parent->Parent())
        if (parent->GetComponent<ScrollView>())
            if (const auto* rect = parent->GetComponent<UiRect>(); rect && !rect->Contains(screen))
                return false;
    return true;
}

void ScrollView::OnPointerDown(Vec2 screen) {
    pointer_ = screen;
    dragging = true;
    velocity = {};
    movedThisFrame_ = {};
}

void ScrollView::OnPointerMove(Vec2 screen) {
    if (!dragging) return;
    const Vec2 moved = MoveContent(screen - pointer_);
    movedThisFrame_ = movedThisFrame_ + moved;
    pointer_ = screen;
}

void ScrollView::OnPointerUp(Vec2 screen, bool) {
    OnPointerMove(screen);
    dragging = false;
}

void ScrollView::OnFrame() {
    // Real time: the views scroll the same on a paused screen.
    const auto dt = static_cast<float>(engine().time().unscaledDeltaTime);
    if (dt <= 0) return;
    if (dragging) {
        const float follow = std::min(1.0f, dt * kVelocityFollow);
        velocity.x += (movedThisFrame_.x / dt - velocity.x) * follow;
        velocity.y += (movedThisFrame_.y / dt - velocity.y) * follow;
        movedThisFrame_ = {};
        return;
    }
    if (std::hypot(velocity.x, velocity.y) < kStopSpeed) {
        velocity = {};
        return;
    }
    const float keep = std::pow(decelerationRate, dt);
    velocity.x *= keep;
    velocity.y *= keep;
    const Vec2 wanted{velocity.x * dt, velocity.y * dt};
    const Vec2 moved = MoveContent(wanted);
    // At an edge the fling along that axis is over.
    if (std::abs(moved.x) < std::abs(wanted.x) * 0.5f) velocity.x = 0;
    if (std::abs(moved.y) < std::abs(wanted.y) * 0.5f) velocity.y = 0;
}

Vec2 ScrollView::MoveContent(Vec2 delta) {
    const auto* view = gameObject().GetComponent<UiRect>();
    const auto* inner = content ? content->GetComponent<UiRect>() : nullptr;
    if (!view || !inner) return {};
    const Vec2 viewMin = view->Min(), viewExtent = view->Extent();
    const Vec2 min = inner->Min(), extent = inner->Extent();
    Vec2 moved;
    // Across, the content starts at the view's left edge; down, at its top.
    if (horizontal)
        moved.x = Limited(min.x, delta.x, std::min(viewMin.x, viewMin.x + viewExtent.x - extent.x),
                          viewMin.x) -
                  min.x;
    if (vertical) {
        const float top = min.y + extent.y, viewTop = viewMin.y + viewExtent.y;
        moved.y = Limited(top, delta.y, viewTop, std::max(viewTop, viewMin.y + extent.y)) - top;
    }
    if (moved.x != 0 || moved.y != 0) {
        const Vec3 at = content->Position();
        content->SetPosition({at.x + moved.x, at.y + moved.y, at.z});
    }
    return moved;
}

void ScrollView::VisitFields(FieldVisitor& visitor) {
    visitor.Setting("content", content);
    visitor.Setting("horizontal", horizontal);
    visitor.Setting("vertical", vertical);
    visitor.Setting("decelerationRate", decelerationRate);
    visitor.State("velocity", velocity);
    visitor.State("dragging", dragging);
}

}  // namespace deflect
