#pragma once
// A window onto content larger than itself. A drag inside it moves the content along the axes it
// allows, a fling carries on and slows down, and the content stops where its edge meets the
// view's. Everything under the scroll view is drawn, and takes presses, only inside its
// rectangle.

#include "platform/engine/component.h"
#include "platform/ui/pointer_target.h"

namespace deflect {

class ScrollView final : public Component, public PointerTarget {
    DEFLECT_COMPONENT(ScrollView)
public:
    // A press on a button in the view that moves this many reference pixels becomes a scroll.
    static constexpr float kDragThreshold = 10;

    ObjectRef content;  // an object under the view, with a UiRect
    bool horizontal = true;
    bool vertical = false;
    float decelerationRate = 0.135f;  // the share of a fling's speed left after a second
    Vec3 velocity;                    // reference pixels a second
    bool dragging = false;

    // The nearest scroll view the object lies under, if any.
    static ScrollView* Around(const GameObject& object);
    // Whether every scroll view the object lies under shows that point.
    static bool Reveals(const GameObject& object, Vec2 screen);

    void OnPointerDown(Vec2 screen) override;
    void OnPointerMove(Vec2 screen) override;
    void OnPointerUp(Vec2 screen, bool inside) override;
    void OnFrame() override;
    void VisitFields(FieldVisitor& visitor) override;

private:
    // Moves the content by as much of the delta as its edges allow; returns what it moved.
    Vec2 MoveContent(Vec2 delta);

    Vec2 pointer_;
    Vec2 movedThisFrame_;
};

}  // namespace deflect
