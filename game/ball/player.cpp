#include "game/ball/player.h"

#include "game/ball/rebound.h"
#include "game/level_screen/ui_manager.h"
#include "game/mechanisms/item_particle_durations.h"
#include "game/mechanisms/survival_mode_manager.h"
#include "game/rules/settings_keys.h"
#include "game/rules/time_limit.h"
#include "platform/component_registry.h"
#include "platform/engine.h"
#include "platform/graphics/sprite.h"
#include "platform/settings_store.h"
#include "platform/ui/image.h"

namespace deflect {

DEFLECT_REGISTER_COMPONENT(Player);

void AddAlpha(GameObject& object, float delta) {
    if (auto* sprite = object.GetComponent<Sprite>()) sprite->color.a += delta;
    if (auto* image = object.GetComponent<Image>()) image->color.a += delta;
}

void Player::VisitFields(FieldVisitor& visitor) {
    visitor.Setting("theNumberOfStages", theNumberOfStages);
    visitor.Setting("survivalModeManagerScriptReference", survivalModeManagerScriptReference);
    visitor.Setting("uiManagerScriptReference", uiManagerScriptReference);
    visitor.State("timesOfBounced", timesOfBounced);
    visitor.State("timesOfGettingItem", timesOfGettingItem);
    visitor.Setting("particleWhenPlayerIsKilled", particleWhenPlayerIsKilled);
    visitor.Setting("timeLimitReference", timeLimitReference);
    visitor.Setting("audioWoodenHit", audioWoodenHit);
    visitor.Setting("audioExplodePlasticBag", audioExplodePlasticBag);
    visitor.Setting("audioCoin1", audioCoin1);
    visitor.Setting("debugCrossLine", debugCrossLine);
    visitor.Setting("touchStartPointUI", touchStartPointUI);
    visitor.Setting("touchEndingPointUI", touchEndingPointUI);
    visitor.State("touchStartPoint", touchStartPoint);
    visitor.State("touchFinishPoint", touchFinishPoint);
    visitor.State("dragVector", dragVector);
    visitor.Setting("platePerp", platePerp);
    visitor.Setting("platePerp2", platePerp2);
    visitor.Setting("particleAddThreeSeconds1", particleAddThreeSeconds1);
    visitor.Setting("particleAddThreeSeconds2", particleAddThreeSeconds2);
    visitor.Setting("particleAddThreeSeconds3", particleAddThreeSeconds3);
    visitor.Setting("particleItemClearStage", particleItemClearStage);
    visitor.State("isPlayerAlive", isPlayerAlive);
    visitor.Setting("regularReflectVelocityY", regularReflectVelocityY);
    visitor.Setting("gravity", gravity);
    visitor.State("speedVector", speedVector);
    visitor.State("isGravityExistent", isGravityExistent);
    visitor.State("lastSurvivalModeScore", lastSurvivalModeScore);
}

void Player::DeclareMethods(MethodList& methods) {
    methods.Add("SetTouchStartPoint", [this] { SetTouchStartPoint(); });
    methods.Add("SettingTouchFinishPoint", [this] { SettingTouchFinishPoint(); });
    methods.Add("CreateDragBlock", [this] { CreateDragBlock(); });
}

void Player::OnCreate() {
    isGravityExistent = false;
    isPlayerAlive = true;
    // Authored opaque, the ball stays invisible until the launcher adds the 1 back.
    AddAlpha(gameObject(), -1);
    thisTransform = &gameObject();
    if (touchStartPointUI) AddAlpha(*touchStartPointUI, -1);
    if (touchEndingPointUI) AddAlpha(*touchEndingPointUI, -1);
    if (!timeLimitReference) timeLimitReference.Bind(engine().Find("TextTimeLeft"));
    // The countdown destroys the ball through this when the time runs out.
    if (timeLimitReference) timeLimitReference->onTimeOut = [this] { KillPlayer(); };
}

void Player::OnFirstFrame() {
    SettingsStore& settings = engine().settings();
    if (engine().ActiveScene().name == "SurvivalMode_0" &&
        settings.HasKey(keys::kBestSurvivalModeScore))
        lastSurvivalModeScore = settings.GetInt(keys::kBestSurvivalModeScore);
}

void Player::OnFixedStep() {
    if (!isPlayerAlive || !isGravityExistent) return;
    speedVector.y = FallSpeed(speedVector.y, gravity);
    // The ball never turns, whatever touched it.
    thisTransform->SetPositionAndRotation(thisTransform->Position() + speedVector, 0);
}

void Player::OnContactBegin(GameObject& other) {
    if (other.CompareTag("PlatePerpendicular")) {
        speedVector = BumperRebound(speedVector, regularReflectVelocityY);
        engine().Destroy(other);
    } else if (other.CompareTag("PlatePerp")) {
        speedVector = PlateRebound(speedVector, other.Rotation(), regularReflectVelocityY);
        ++timesOfBounced;
        if (audioWoodenHit) audioWoodenHit->Play();
    }
}

}  // namespace deflect
