#include "game/ball/camera_moving.h"

#include "platform/component_registry.h"
#include "platform/engine.h"
#include "platform/smooth_damp.h"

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
}

}  // namespace deflect
