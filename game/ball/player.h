#pragma once
// The ball controller: owns the ball's velocity and moves the ball itself every fixed step; the
// platform only reports what it touches.

#include "platform/audio/sound_source.h"
#include "platform/component.h"

namespace deflect {

class Player final : public Component {
    DEFLECT_COMPONENT(Player)
public:
    // Scene settings.
    int32_t theNumberOfStages = 30;
    ComponentRef<SoundSource> audioWoodenHit;
    ComponentRef<SoundSource> audioExplodePlasticBag;
    ComponentRef<SoundSource> audioCoin1;
    ObjectRef debugCrossLine;
    ObjectRef touchStartPointUI;
    ObjectRef touchEndingPointUI;
    ObjectRef platePerp;
    ObjectRef platePerp2;
    float regularReflectVelocityY = 0;
    float gravity = 0;

    // State.
    GameObject* thisTransform = nullptr;
    int32_t timesOfBounced = 0;
    int32_t timesOfGettingItem = 0;
    Vec3 touchStartPoint;
    Vec3 touchFinishPoint;
    Vec3 dragVector;
    bool isPlayerAlive = true;
    Vec3 speedVector;
    bool isGravityExistent = false;
    int32_t lastSurvivalModeScore = 0;

    Vec3 GetSpeedVector() const { return speedVector; }

    void VisitFields(FieldVisitor& visitor) override;
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFixedStep() override;
    void OnContactBegin(GameObject& other) override;
};

// Adds delta to the alpha of the object's sprite or image colour; the game shows and hides the
// ball and the drag markers this way.
void AddAlpha(GameObject& object, float delta);

}  // namespace deflect
