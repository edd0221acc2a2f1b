/*
 * Eases the camera toward the ball after each frame, then traces a ball in play that the moved
 * camera leaves out of view. SmoothDamp's velocity is carried from frame to frame in zeroVector3,
 * which is therefore visited as state despite its name.
 */
#include "game/ball/camera_moving.h"

#include "game/ball/ball_in_view.h"
#include "game/ball/player.h"
#include "platform/component_registry.h"
#include "platform/engine.h"
#include "platform/graphics/camera.h"
#include "platform/smooth_damp.h"
#include "platform/trace.h"

namespace deflect {

DEFLECT_REGISTER_COMPONENT(CameraMoving);

namespace {
constexpr float kSmoothTime = 0.6f;
constexpr float kDepth = -10.0f;
}  // namespace

void CameraMoving::VisitFields(FieldVisitor& visitor) {
    visitor.Setting("cameraSpeed", cameraSpeed);
    visitor.Setting("player", player);
    visitor.State("targetPos", targetPos);
    visitor.State("zeroVector3", zeroVector3);
    visitor.State("revisedCameraSpeed", revisedCameraSpeed);
}

void CameraMoving::OnCreate() {
    // The top speed handed to SmoothDamp, worked out once here, so a later change to cameraSpeed
    // has no effect; a cameraSpeed of 1 gives 2.01998 * 4.5 = 9.08991.
    revisedCameraSpeed = (cameraSpeed + 1.01998f) * 4.5f;
    cameraTransform = &gameObject();
    playerTransform = player.object;
}

void CameraMoving::OnAfterFrame() {
    const Vec3 ball = playerTransform->Position();
    targetPos = {ball.x, ball.y, kDepth};
    const auto dt = static_cast<float>(engine().time().deltaTime);
    const Vec3 next = SmoothDamp(cameraTransform->Position(), targetPos, zeroVector3, kSmoothTime,
                                 revisedCameraSpeed, dt);
    cameraTransform->SetPositionAndRotation(next, 0);
    // Must follow the move, since the check reads the camera's view as it now stands.
    ReportBallOutOfView();
}

// For the solution replays and the level checker: each frame the ball in play ends outside the
// view drawn next.
void CameraMoving::ReportBallOutOfView() const {
    if (!Trace::Enabled()) return;
    const Camera* camera = gameObject().GetComponent<Camera>();
    const Player* ball = playerTransform->GetComponent<Player>();
    // A ball without gravity is not in play, so it may be off the screen unreported.
    if (!camera || !ball || !ball->isGravityExistent) return;
    const Vec2 at = playerTransform->Position().xy();
    const WorldView view = WorldView::Of(*camera);
    if (BallInView(view, at)) return;
    Trace::Emit("ball-out-of-view",
                {{"ball", {at.x, at.y}}, {"camera", {view.centre.x, view.centre.y}}});
}

}  // namespace deflect
