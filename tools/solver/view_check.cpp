/*
 * Tests the ball's current position against a view taken afresh from the stored camera on each
 * call.
 */
#include "tools/solver/view_check.h"

#include "game/ball/ball_in_view.h"
#include "platform/engine/engine.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/world_view.h"

namespace deflect {

ViewCheck::ViewCheck(Engine& engine)
    : camera_(Camera::FirstActive(engine)), ball_(engine.Find("Player")) {}

bool ViewCheck::OutOfView() const {
    // A missing camera or ball counts as still in view.
    if (!camera_ || !ball_) return false;
    return !BallInView(WorldView::Of(*camera_), ball_->Position().xy());
}

}  // namespace deflect
