#include "platform/graphics/line_renderer.h"

#include "platform/engine/component_registry.h"

namespace deflect {

DEFLECT_REGISTER_COMPONENT(LineRenderer);

void LineRenderer::SetPosition(size_t index, Vec3 point) {
    if (index >= points.size()) points.resize(index + 1);
    points[index] = point.xy();
}

void LineRenderer::VisitFields(FieldVisitor& visitor) {
    visitor.Setting("points", points);
    visitor.Setting("startWidth", startWidth);
    visitor.Setting("endWidth", endWidth);
    visitor.Setting("color", color);
}

}  // namespace deflect
