#include "tools/solver/view_check.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/graphics/camera.h"

namespace deflect {

ViewCheck::ViewCheck(Engine& engine)
    : camera_(Camera::FirstActive(engine)), ball_(engine.Find("Player")) {}

bool ViewCheck::OutOfView() const {
    if (!camera_ || !ball_) return false;
    const Vec3 offset = ball_->Position() - camera_->gameObject().Position();
    // The ball's centre keeps this far inside the edges: its size and room to lay a plate.
    constexpr float kMargin = 0.75f;
    const float halfHeight = camera_->orthographicSize - kMargin;
    const float halfWidth = camera_->orthographicSize * 16.0f / 9.0f - kMargin;
    return std::abs(offset.x) > halfWidth || std::abs(offset.y) > halfHeight;
}

}  // namespace deflect
