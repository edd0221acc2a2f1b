#pragma once
// The view onto the world: an orthographic camera centred on its object's position. The first
// active camera of the scene is the one drawn.

#include "platform/engine/component.h"

namespace deflect {

class Engine;

class Camera final : public Component {
    DEFLECT_COMPONENT(Camera)
public:
    // Half the screen's height in world units: 5 shows 10 units from bottom to top.
    float orthographicSize = 5;
    Color background{0.08f, 0.09f, 0.14f, 1};

    // The camera the scene is seen through, if it has one.
    static const Camera* FirstActive(Engine& engine);

    void VisitFields(FieldVisitor& visitor) override;
};

}  // namespace deflect
