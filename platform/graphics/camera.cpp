#include "platform/graphics/camera.h"

#include "platform/component_registry.h"

namespace deflect {

DEFLECT_REGISTER_COMPONENT(Camera);

void Camera::VisitFields(FieldVisitor& visitor) {
    visitor.Setting("orthographicSize", orthographicSize);
    visitor.Setting("background", background);
}

}  // namespace deflect
