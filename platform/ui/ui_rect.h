#pragma once
// The rectangle a UI object covers, in pixels of the 1280x720 reference surface (origin at the
// bottom left, y up). The object's position is its pivot's place on the screen.

#include "platform/engine/component.h"

namespace deflect {

class UiRect final : public Component {
    DEFLECT_COMPONENT(UiRect)
public:
    static constexpr float kReferenceWidth = 1280;
    static constexpr float kReferenceHeight = 720;

    Vec3 size{100, 100, 0};
    Vec3 pivot{0.5f, 0.5f, 0};  // 0..1 across the rectangle

    // Bottom-left corner and extent on the screen, with the object's scale applied.
    Vec2 Min() const;
    Vec2 Extent() const;
    bool Contains(Vec2 screen) const;

    void VisitFields(FieldVisitor& visitor) override;
};

}  // namespace deflect
