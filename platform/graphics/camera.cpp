/*
 * Picks the camera to draw through, the first active one in the engine's object order, and hands
 * the camera's settings to a field visitor.
 */
#include "platform/graphics/camera.h"

#include "platform/engine/engine.h"

namespace deflect {

const Camera* Camera::FirstActive(Engine& engine) {
    for (const GameObject* object : engine.Objects())
        if (object->ActiveInHierarchy())
            if (const auto* camera = object->GetComponent<Camera>()) return camera;
    return nullptr;
}

void Camera::VisitFields(FieldVisitor& visitor) {
    visitor.Setting("orthographicSize", orthographicSize);
    visitor.Setting("background", background);
}

}  // namespace deflect
