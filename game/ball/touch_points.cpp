/*
 * Keeps a two-point line drawn from its object's position, read once on creation, to the object
 * named TouchEndingPointUI, which is looked up again on each frame that draws.
 */
#include "game/ball/touch_points.h"

#include "platform/engine/engine.h"

namespace deflect {

void TouchPoints::VisitFields(FieldVisitor& visitor) {
    visitor.State("lr", lr);
    visitor.State("thisImage", thisImage);
    visitor.State("firstVec", firstVec);
    visitor.State("secondVec", secondVec);
}

void TouchPoints::OnCreate() {
    if (lr.Bind(&gameObject())) {
        lr->startWidth = 0.05f;
        lr->endWidth = 0.05f;
    }
    firstVec = gameObject().Position();
    thisImage.Bind(&gameObject());
}

void TouchPoints::OnFrame() {
    // At alpha 0 this stops before the scene lookup, and the line's two points stay as they were.
    if (!lr || !thisImage || thisImage->color.a == 0) return;
    const GameObject* endMarker = engine().Find("TouchEndingPointUI");
    if (!endMarker) return;
    secondVec = endMarker->Position();
    lr->SetPosition(0, firstVec);
    lr->SetPosition(1, secondVec);
}

}  // namespace deflect
