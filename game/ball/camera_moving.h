#pragma once
// The camera follows the ball smoothly after every frame, at depth -10, never turning. It looks
// ahead of the ball, the way the ball is going, and never lets the ball in play leave the view.

#include "platform/engine/component.h"

namespace deflect {

class CameraMoving final : public Component {
    DEFLECT_COMPONENT(CameraMoving)
public:
    float cameraSpeed = 0;
    ObjectRef player;
    GameObject* cameraTransform = nullptr;
    GameObject* playerTransform = nullptr;
    Vec3 targetPos;
    Vec3 zeroVector3;
    float revisedCameraSpeed = 0;
    // The ball's velocity in world units a (scaled) second, smoothed: what the view leads by.
    Vec3 ballVelocity;

    void VisitFields(FieldVisitor& visitor) override;
    void OnCreate() override;
    void OnAfterFrame() override;

private:
    void FollowBallVelocity(float dt);
    void ReportBallOutOfView() const;
};

}  // namespace deflect
