/*
 * Stores the line's points, growing the list on demand, and lists its settings.
 */
#include "platform/graphics/line_renderer.h"

namespace deflect {

void LineRenderer::SetPosition(size_t index, Vec3 point) {
    // Index 4 on two points makes five; the new ones in between are default points.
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
