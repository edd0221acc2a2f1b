#include "tools/solver/view_check.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/graphics/camera.h"

namespace deflect {

bool OutOfView(Engine& engine) {
    const Camera* camera = Camera::FirstActive(engine);
    const GameObject* ball = engine.Find("Player");
    if (!camera || !ball) return false;
    const Vec3 offset = ball->Position() - camera->gameObject().Position();
    const float halfHeight = camera->orthographicSize;
    const float halfWidth = halfHeight * 16.0f / 9.0f;
    return std::abs(offset.x) > halfWidth || std::abs(offset.y) > halfHeight;
}

}  // namespace deflect
