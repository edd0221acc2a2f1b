#pragma once
// The ball controller: owns the ball's velocity and moves the ball itself every fixed step; the
// platform only reports what it touches. It also lays the drag plates, and carries out whatever
// a trigger does to a run: items, the clear and the ball's destruction.

#include <optional>
#include <string>

#include "content/levels.h"
#include "content/telemetry_events.h"
#include "platform/audio/sound_source.h"
#include "platform/engine/component.h"
#include "platform/graphics/particle_effect.h"

namespace deflect {

class Collider;
class ItemParticleDurations;
class SurvivalModeManager;
class TimeLimit;
class UIManager;

class Player final : public Component {
    DEFLECT_COMPONENT(Player)
public:
    // Scene settings.
    int32_t theNumberOfStages = content::kNumberOfStages;
    ComponentRef<SurvivalModeManager> survivalModeManagerScriptReference;
    ComponentRef<UIManager> uiManagerScriptReference;
    ComponentRef<ParticleEffect> particleWhenPlayerIsKilled;
    ComponentRef<TimeLimit> timeLimitReference;  // else the one on "TextTimeLeft"
    ComponentRef<SoundSource> audioWoodenHit;
    ComponentRef<SoundSource> audioExplodePlasticBag;
    ComponentRef<SoundSource> audioCoin1;
    ObjectRef debugCrossLine;
    ObjectRef touchStartPointUI;
    ObjectRef touchEndingPointUI;
    ObjectRef platePerp;
    ObjectRef platePerp2;
    ComponentRef<ItemParticleDurations> particleAddThreeSeconds1;
    ComponentRef<ItemParticleDurations> particleAddThreeSeconds2;
    ComponentRef<ItemParticleDurations> particleAddThreeSeconds3;
    ComponentRef<ItemParticleDurations> particleItemClearStage;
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
    const Collider* collider = nullptr;  // the ball's own, which its motion sweeps

    Vec3 GetSpeedVector() const { return speedVector; }

    // The drag gesture: press, any number of moves, release; none of them asks whether the
    // ball is in play.
    void SetTouchStartPoint();
    void SettingTouchFinishPoint();
    void CreateDragBlock();

    // Destroys the ball, in every state: a hazard reaching a destroyed ball destroys it again.
    void KillPlayer();

    // The run's records, read from the countdown's time left.
    std::string ReturnGrade() const;
    void SavePlayData();
    void SavePlayLogs();
    void GPGSAchievementUnlockerBasicLevels();
    void GPGSAchievementUnlockerSurvivalMode();
    Sequence SendToSpreadSheet(std::string comRow, TelemetryEvent event);

    void VisitFields(FieldVisitor& visitor) override;
    void DeclareMethods(MethodList& methods) override;
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFixedStep() override;
    void OnContactBegin(GameObject& other) override;
    void OnTriggerEnter(GameObject& other) override;

private:
    // A wall, a plate or a bumper met: its rebound rule. surfaceNormal, out of what was met, is
    // known when the ball's own motion met it.
    void Rebound(GameObject& other, std::optional<Vec2> surfaceNormal);
    void ExtendSurvivalCourse();
    void TakeTimeItem(GameObject& item);
    void ClearLevel(GameObject& item);
    void CountClear();
    void EndSurvivalRun();
    void ReportSurvivalScore();
    void ReleaseMemory();
};

// Adds delta to the alpha of the object's sprite or image colour; the game shows and hides the
// ball and the drag markers this way.
void AddAlpha(GameObject& object, float delta);

// Moves an item's effect to where the item was and plays it there; it parks itself later.
void PlayItemEffect(ItemParticleDurations& effect, Vec3 place);

}  // namespace deflect
