/*
 * Finds the target of a press and keeps it captured until the release, so moves and the release go
 * to it wherever the pointer is. Press searches the objects, Capture records the winner, and Move
 * may pass the capture on to an enclosing scroll view. The captured pointers are not owned: Reset
 * has to run before that object is destroyed, because CapturedAlive reads it.
 */
#include "platform/ui/pointer_router.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_target.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/ui_rect.h"

namespace deflect {

void PointerRouter::Handle(const PointerEvent& event) {
    switch (event.type) {
        case PointerEventType::Press:
            return Press(event.position);
        case PointerEventType::Move:
            return Move(event.position);
        case PointerEventType::Release:
            if (CapturedAlive()) {
                const auto* rect = capturedObject_->GetComponent<UiRect>();
                // An object without a UiRect counts as released outside.
                captured_->OnPointerUp(event.position, rect && rect->Contains(event.position));
            }
            Reset();
            return;
    }
}

void PointerRouter::Move(Vec2 screen) {
    if (!CapturedAlive()) return;
    ScrollView* view = ScrollView::Around(*capturedObject_);
    // A captured view keeps its drag even inside another view. From (100, 100), a move to (106,
    // 108) covers 10 pixels and reaches the threshold.
    if (view && !dynamic_cast<ScrollView*>(captured_) &&
        std::hypot(screen.x - pressedAt_.x, screen.y - pressedAt_.y) >=
            ScrollView::kDragThreshold) {
        // The button lets go without a click, and the view takes the drag from where it began.
        captured_->OnPointerUp(screen, false);
        Capture(view->gameObject(), *view, pressedAt_);
    }
    captured_->OnPointerMove(screen);
}

void PointerRouter::Reset() {
    capturedObject_ = nullptr;
    captured_ = nullptr;
}

// A target deactivated mid-press gets no moves or release while inactive.
bool PointerRouter::CapturedAlive() const {
    return captured_ && capturedObject_->ActiveInHierarchy();
}

void PointerRouter::Press(Vec2 screen) {
    Reset();
    const std::vector<GameObject*> objects = engine_.Objects();
    // Later objects draw on top of earlier ones.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        GameObject& object = **it;
        const auto* rect = object.GetComponent<UiRect>();
        if (!rect || !object.ActiveInHierarchy() || !rect->Contains(screen) ||
            !ScrollView::Reveals(object, screen))
            continue;
        // Targets come before the image check, so a button's own Image does not block it.
        for (const auto& component : object.Components())
            if (auto* target = dynamic_cast<PointerTarget*>(component.get()))
                return Capture(object, *target, screen);
        if (const auto* image = object.GetComponent<Image>(); image && image->raycastTarget) {
            // A picture in a scroll view's content is something to drag the view by.
            if (ScrollView* view = ScrollView::Around(object))
                Capture(view->gameObject(), *view, screen);
            // The search ends here even when nothing was captured, which is how an image blocks.
            return;
        }
    }
}

void PointerRouter::Capture(GameObject& object, PointerTarget& target, Vec2 screen) {
    capturedObject_ = &object;
    captured_ = &target;
    pressedAt_ = screen;
    target.OnPointerDown(screen);
}

}  // namespace deflect
