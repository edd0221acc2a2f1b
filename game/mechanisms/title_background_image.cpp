/*
 * Creation turns the settings into a signed drift, which fixed steps add to the position before
 * fading the sprite according to the new x.
 */
#include "game/mechanisms/title_background_image.h"

#include "platform/engine/engine.h"

namespace deflect {

float BackdropAlpha(float alpha, float x, float rePositionX) {
    if (x < rePositionX) return alpha - TitleBackgroundImage::kFadePerStep;
    return alpha < 1 ? alpha + TitleBackgroundImage::kFadePerStep : alpha;
}

void TitleBackgroundImage::VisitFields(FieldVisitor& visitor) {
    visitor.Setting("movingSpeed", movingSpeed);
    visitor.Setting("towardRightUpViewing", towardRightUpViewing);
    visitor.Setting("rightSpeedRate", rightSpeedRate);
    visitor.Setting("upperSpeedRate", upperSpeedRate);
    visitor.State("thisSpriteRenderer", thisSpriteRenderer);
    visitor.Setting("rePositionX", rePositionX);
}

void TitleBackgroundImage::OnCreate() {
    engine().time().timeScale = 1;
    thisSpriteRenderer.Bind(&gameObject());
    const float right = movingSpeed * rightSpeedRate;
    const float up = movingSpeed * upperSpeedRate;
    // The rates are overwritten in place, so this must run only once: speed 2 and rate 0.01 become
    // 0.02, or -0.02 when the flag is set, and a second run would scale them again.
    rightSpeedRate = towardRightUpViewing ? -right : right;
    upperSpeedRate = towardRightUpViewing ? -up : up;
}

void TitleBackgroundImage::OnFixedStep() {
    const Vec3 at = gameObject().Position() + Vec3{rightSpeedRate, upperSpeedRate, 0};
    gameObject().SetPosition(at);
    if (!thisSpriteRenderer) return;
    float& alpha = thisSpriteRenderer->color.a;
    alpha = BackdropAlpha(alpha, at.x, rePositionX);
    // The jump waits until the picture is fully transparent, so it is not seen; from alpha 1 that
    // takes about a hundred steps.
    if (at.x < rePositionX && alpha <= 0) gameObject().SetPosition(kJumpPoint);
}

}  // namespace deflect
