#pragma once
// The picture behind the title: it drifts in a straight line, fades out once it has passed a
// point on the left, jumps back to where it starts and fades in again, so the backdrop seems to
// travel on for ever. Its creation puts the time scale back to 1, whatever a level left.

#include "platform/engine/component.h"
#include "platform/graphics/sprite.h"

namespace deflect {

class TitleBackgroundImage final : public Component {
    DEFLECT_COMPONENT(TitleBackgroundImage)
public:
    static constexpr Vec3 kJumpPoint{0.98f, 2.63f, 0};
    static constexpr float kFadePerStep = 0.01f;

    // Scene settings; the two rates turn into the drift per fixed step on creation.
    float movingSpeed = 0;
    bool towardRightUpViewing = true;  // the picture drifts left and down
    float rightSpeedRate = 0;
    float upperSpeedRate = 0;
    float rePositionX = -5.244022f;

    // State.
    ComponentRef<Sprite> thisSpriteRenderer;

    void VisitFields(FieldVisitor& visitor) override;
    void OnCreate() override;
    void OnFixedStep() override;
};

// The sprite's alpha after one step at x: fading out left of rePositionX, else fading in to 1.
float BackdropAlpha(float alpha, float x, float rePositionX);

}  // namespace deflect
