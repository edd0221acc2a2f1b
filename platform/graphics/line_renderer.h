#pragma once
// A line through points, in world units, or in screen pixels when the object is a UI object
// (one with a UiRect); widths are in world units either way.

#include <vector>

#include "platform/engine/component.h"

namespace deflect {

class LineRenderer final : public Component {
    DEFLECT_COMPONENT(LineRenderer)
public:
    std::vector<Vec2> points{{0, 0}, {0, 0}};
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color color;

    void SetPosition(size_t index, Vec3 point);
    void VisitFields(FieldVisitor& visitor) override;
};

}  // namespace deflect
