#pragma once
// The drag line: from where its object stood when the scene began to the drag's end marker,
// updated while its own image is showing.

#include "platform/engine/component.h"
#include "platform/graphics/line_renderer.h"
#include "platform/ui/image.h"

namespace deflect {

class TouchPoints final : public Component {
    DEFLECT_COMPONENT(TouchPoints)
public:
    ComponentRef<LineRenderer> lr;
    ComponentRef<Image> thisImage;
    Vec3 firstVec;
    Vec3 secondVec;

    void VisitFields(FieldVisitor& visitor) override;
    void OnCreate() override;
    void OnFrame() override;
};

}  // namespace deflect
