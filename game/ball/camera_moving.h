#pragma once
// The camera follows the ball smoothly after every frame, at depth -10, never turning.

#include "platform/component.h"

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

    void VisitFields(FieldVisitor& visitor) override;
    void OnCreate() override;
    void OnAfterFrame() override;

private:
    void ReportBallOutOfView() const;
};

}  // namespace deflect
