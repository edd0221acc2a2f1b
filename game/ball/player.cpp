#include "game/ball/player.h"

#include "content/scenes.h"
#include "game/ball/block_durations.h"
#include "game/ball/plate_angle.h"
#include "game/ball/rebound.h"
#include "game/level_screen/ui_manager.h"
#include "game/mechanisms/item_particle_durations.h"
#include "game/mechanisms/survival_mode_manager.h"
#include "game/rules/level_number.h"
#include "game/rules/number_text.h"
#include "game/rules/play_log.h"
#include "game/rules/progress_record.h"
#include "game/rules/settings_keys.h"
#include "game/rules/stored_count.h"
#include "game/rules/time_limit.h"
#include "game/services/achievements.h"
#include "game/services/gpgs_binder.h"
#include "game/services/gpgs_ids.h"
#include "game/services/telemetry.h"
#include "platform/culture/culture.h"
#include "platform/engine/engine.h"
#include "platform/graphics/sprite.h"
#include "platform/log/trace.h"
#include "platform/physics/colliders.h"
#include "platform/physics/contact_system.h"
#include "platform/settings/settings_store.h"
#include "platform/settings/settings_transaction.h"
#include "platform/ui/image.h"

namespace deflect {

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
    collider = gameObject().GetComponent<Collider>();
    if (touchStartPointUI) AddAlpha(*touchStartPointUI, -1);
    if (touchEndingPointUI) AddAlpha(*touchEndingPointUI, -1);
    if (!timeLimitReference) timeLimitReference.Bind(engine().Find("TextTimeLeft"));
    // The countdown destroys the ball through this when the time runs out.
    if (timeLimitReference) timeLimitReference->onTimeOut = [this] { KillPlayer(); };
}

void Player::OnFirstFrame() {
    SettingsStore& settings = engine().settings();
    if (engine().ActiveScene().name == scenes::kSurvivalModeScene &&
        settings.HasKey(keys::kBestSurvivalModeScore))
        lastSurvivalModeScore = settings.GetInt(keys::kBestSurvivalModeScore);
}

namespace {
// Rebounds in one step beyond this leave the ball where the last one met it until the next step:
// only a wedge narrower than the ball's way asks for so many.
constexpr int kMostReboundsPerStep = 4;

bool Rebounds(const GameObject& other) {
    return other.CompareTag("PlatePerp") || other.CompareTag("PlatePerpendicular");
}
}  // namespace

void Player::OnFixedStep() {
    if (!isPlayerAlive || !isGravityExistent) return;
    speedVector.y = FallSpeed(speedVector.y, gravity);
    // The step's way is followed, not jumped: the ball stops where it meets a wall, a plate or
    // a bumper, rebounds, and goes on with the rest of the step. So it never crosses one, however
    // thin, nor rebounds twice from one meeting, and each of two things met in one step turns it
    // in its turn.
    Vec3 position = thisTransform->Position();
    float left = 1;
    for (int rebounds = 0;; ++rebounds) {
        const Vec3 way = speedVector * left;
        const auto meeting =
            collider ? engine().contacts().SweepCircle(*collider, position.xy(), way.xy(), Rebounds)
                     : std::nullopt;
        if (!meeting || rebounds == kMostReboundsPerStep) {
            position = position + way * (meeting ? meeting->fraction : 1.0f);
            break;
        }
        position = position + way * meeting->fraction;
        left *= 1 - meeting->fraction;
        if (Trace::Enabled())
            Trace::Emit("contact", {{"a", gameObject().Path()}, {"b", meeting->object->Path()}});
        Rebound(*meeting->object, meeting->normal);
    }
    // The ball never turns, whatever touched it.
    thisTransform->SetPositionAndRotation(position, 0);
}

void Player::OnContactBegin(GameObject& other) {
    // In play the ball's own motion meets what it touches; out of play a touch applies its rule
    // at once, though the ball does not move.
    if (isPlayerAlive && isGravityExistent) return;
    Rebound(other, std::nullopt);
}

void Player::Rebound(GameObject& other, std::optional<Vec2> surfaceNormal) {
    if (other.CompareTag("PlatePerpendicular")) {
        speedVector = BumperRebound(speedVector, regularReflectVelocityY);
        engine().Destroy(other);
    } else if (other.CompareTag("PlatePerp")) {
        speedVector = surfaceNormal
                          ? PlateReboundAt(speedVector, other.Rotation(), *surfaceNormal,
                                           regularReflectVelocityY)
                          : PlateRebound(speedVector, other.Rotation(), regularReflectVelocityY);
        ++timesOfBounced;
        if (audioWoodenHit) audioWoodenHit->Play();
    }
}

// --- the drag: markers, preview and the plate it lays ----------------------------------------
// A scene that leaves a marker or the preview unset simply goes without it.

namespace {
// Markers sit in front of everything else on the screen.
constexpr float kMarkerDepth = -2;

Vec3 PointerPoint(Engine& engine) {
    const Vec2 pointer = engine.input().PointerPosition();
    return {pointer.x, pointer.y, kMarkerDepth};
}

void MoveMarker(const ObjectRef& marker, Vec3 point) {
    if (marker) marker->SetPosition(point);
}

void AddMarkerAlpha(const ObjectRef& marker, float delta) {
    if (marker) AddAlpha(*marker, delta);
}
}  // namespace

void Player::SetTouchStartPoint() {
    const Vec3 point = PointerPoint(engine());
    MoveMarker(touchStartPointUI, point);
    MoveMarker(touchEndingPointUI, point);
    AddMarkerAlpha(touchStartPointUI, 1);
    AddMarkerAlpha(touchEndingPointUI, 1);
    touchStartPoint = point;
}

void Player::SettingTouchFinishPoint() {
    if (debugCrossLine) debugCrossLine->SetActive(true);
    const Vec3 point = PointerPoint(engine());
    MoveMarker(touchEndingPointUI, point);
    touchFinishPoint = point;
    dragVector = touchFinishPoint - touchStartPoint;
    if (debugCrossLine) debugCrossLine->SetRotation(PlateAngle(dragVector));
}

void Player::CreateDragBlock() {
    AddMarkerAlpha(touchStartPointUI, -1);
    AddMarkerAlpha(touchEndingPointUI, -1);
    if (debugCrossLine) debugCrossLine->SetActive(false);
    // After each rebound the other plate is laid, so the one just used fades where it is.
    const ObjectRef& plate = timesOfBounced % 2 != 0 ? platePerp2 : platePerp;
    if (!plate) return;
    // A plate still fading keeps its alpha: only its place and angle change.
    const Vec3 ball = thisTransform->Position();
    const Vec3 place = PlatePlace(ball, dragVector);
    plate->SetPositionAndRotation(place, PlateAngle(dragVector));
    if (auto* durations = plate->GetComponent<BlockDurations>()) durations->isOn = true;
    if (Trace::Enabled())
        Trace::Emit("plate-laid", {{"plate", plate->Path()},
                                   {"position", {place.x, place.y}},
                                   {"rotation", PlateAngle(dragVector)},
                                   {"ball", {ball.x, ball.y}},
                                   {"touchStart", {touchStartPoint.x, touchStartPoint.y}},
                                   {"touchFinish", {touchFinishPoint.x, touchFinishPoint.y}}});
}

// --- triggers --------------------------------------------------------------------------------
// What the ball's trigger entries do to a run, each in its fixed order: the survival course
// grows, hazards destroy the ball, time items add three seconds, the clear item ends the level.

namespace {
void PlaySound(const ComponentRef<SoundSource>& sound) {
    if (sound) sound->Play();
}
}  // namespace

void PlayItemEffect(ItemParticleDurations& effect, Vec3 place) {
    effect.gameObject().SetPosition(place);
    if (effect.thisParticle) effect.thisParticle->Play();
    effect.isOn = true;
}

void Player::OnTriggerEnter(GameObject& other) {
    // An object carries one tag, so at most one of these applies.
    if (other.CompareTag("SurvivalFragmentTrigger")) ExtendSurvivalCourse();
    if (other.CompareTag("NeedleDestroyingBall"))
        KillPlayer();
    else if (other.CompareTag("TrafficArea"))
        KillPlayer();
    if (other.CompareTag("ItemAddThreeSeconds")) TakeTimeItem(other);
    if (other.CompareTag("ItemClearStage")) ClearLevel(other);
}

void Player::ExtendSurvivalCourse() {
    // Once per pass of the chasing wall, however often the ball bounces through triggers.
    if (survivalModeManagerScriptReference &&
        !survivalModeManagerScriptReference->alreadyProcessed) {
        survivalModeManagerScriptReference->PullFragment();
        survivalModeManagerScriptReference->alreadyProcessed = true;
    }
    ReleaseMemory();
}

void Player::TakeTimeItem(GameObject& item) {
    PlaySound(audioCoin1);
    if (timeLimitReference) timeLimitReference->timelimit += 3;
    timesOfGettingItem += 1;
    // The three effects take turns, starting with the second, so quick items overlap.
    const ComponentRef<ItemParticleDurations>* effects[] = {
        &particleAddThreeSeconds1, &particleAddThreeSeconds2, &particleAddThreeSeconds3};
    if (const auto& effect = *effects[timesOfGettingItem % 3])
        PlayItemEffect(*effect, item.Position());
    item.SetActive(false);
}

void Player::ClearLevel(GameObject& item) {
    PlaySound(audioCoin1);
    GPGSAchievementUnlockerBasicLevels();
    if (particleItemClearStage) PlayItemEffect(*particleItemClearStage, item.Position());
    // Out of play, the countdown freezes at the time left that the records read below.
    isGravityExistent = false;
    if (uiManagerScriptReference) uiManagerScriptReference->WhenLevelClear();
    {
        // The record, the log and the counts of one clear are stored together or not at all.
        SettingsTransaction transaction(engine().settings());
        SavePlayData();
        SavePlayLogs();
        CountClear();
    }
    speedVector = {0, 0, 0};
    item.SetActive(false);
    Trace::Emit("clear", {{"scene", engine().ActiveScene().name},
                          {"timeLeft", timeLimitReference ? timeLimitReference->timelimit : 0}});
}

void Player::CountClear() {
    SettingsStore& settings = engine().settings();
    const int32_t clears = settings.HasKey(keys::kTheCountOfClear)
                               ? CountedOnce(settings.GetInt(keys::kTheCountOfClear, 0))
                               : 1;
    settings.SetInt(keys::kTheCountOfClear, clears);
    settings.SetFloat(keys::kInterstitialAdCount,
                      settings.GetFloat(keys::kInterstitialAdCount, 0) + 1);
}

void Player::KillPlayer() {
    PlaySound(audioExplodePlasticBag);
    isGravityExistent = false;
    isPlayerAlive = false;
    AddAlpha(gameObject(), -1);
    if (particleWhenPlayerIsKilled) particleWhenPlayerIsKilled->Play();
    const std::string& scene = engine().ActiveScene().name;
    if (scene != scenes::kSurvivalModeScene)
        StartSequence(
            SendToSpreadSheet(std::string(LevelNumberText(scene)), TelemetryEvent::Death));
    {
        // What a death stores (played once, and a survival run's counter and best score) goes
        // together.
        SettingsTransaction transaction(engine().settings());
        engine().settings().SetBool(keys::kWhetherUserPlayedMoreThanOnce, true);
        ReleaseMemory();
        if (scene == scenes::kSurvivalModeScene) EndSurvivalRun();
    }
    Trace::Emit("death", {{"scene", scene}});
    if (uiManagerScriptReference) {
        UIManager& ui = *uiManagerScriptReference;
        ui.StartSequence(ui.OnPanelDeathAfterWaiting());
    }
}

void Player::EndSurvivalRun() {
    GPGSAchievementUnlockerSurvivalMode();
    SettingsStore& settings = engine().settings();
    settings.SetFloat(keys::kInterstitialAdCount,
                      settings.GetFloat(keys::kInterstitialAdCount, 0) + 2);
    ReportSurvivalScore();
}

void Player::ReportSurvivalScore() {
    if (!timeLimitReference) return;
    // Against the best known when the run began, not what is stored now.
    const float score = timeLimitReference->timelimit;
    if (!(score > static_cast<float>(lastSurvivalModeScore))) return;
    const int32_t best = CeilToInt(score);
    engine().settings().SetInt(keys::kBestSurvivalModeScore, best);
    GPGSBinder::Of(engine()).ReportLeaderboard(GPGSIds::Of(engine()).leaderboard_global_ranking,
                                               best);
}

void Player::ReleaseMemory() {
    // Unloads what nothing references; the platform has no collector to force as well.
    engine().app().ReleaseUnusedAssets();
}

// --- records ---------------------------------------------------------------------------------
// The ball controller's share of the records: the grade of a clear, the progress record, the
// play log, achievements and telemetry, each a thin call into its owner.

std::string Player::ReturnGrade() const {
    return timeLimitReference ? timeLimitReference->GradeOfActiveScene() : "F";
}

void Player::SavePlayData() {
    deflect::SavePlayData(engine().settings(), engine().ActiveScene().name, ReturnGrade(),
                          theNumberOfStages, engine().Now());
}

void Player::SavePlayLogs() {
    const float timeLeft = timeLimitReference ? timeLimitReference->timelimit : 0;
    deflect::SavePlayLogs(engine().settings(), engine().ActiveScene().name, ReturnGrade(), timeLeft,
                          engine().Now(), CultureNamed(engine().config().culture));
}

void Player::GPGSAchievementUnlockerBasicLevels() {
    if (const auto level = LevelNumber(engine().ActiveScene().name))
        UnlockBasicLevelAchievement(engine(), *level);
}

void Player::GPGSAchievementUnlockerSurvivalMode() {
    if (timeLimitReference) UnlockSurvivalModeAchievement(engine(), timeLimitReference->timelimit);
}

Sequence Player::SendToSpreadSheet(std::string comRow, TelemetryEvent event) {
    return deflect::SendToSpreadSheet(engine(), std::move(comRow), event);
}

}  // namespace deflect
