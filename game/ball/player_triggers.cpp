// What the ball's trigger entries do to a run, each in its fixed order: the survival course
// grows, hazards destroy the ball, time items add three seconds, the clear item ends the level.

#include "game/ball/player.h"
#include "game/level_screen/ui_manager.h"
#include "game/mechanisms/item_particle_durations.h"
#include "game/mechanisms/survival_mode_manager.h"
#include "game/rules/level_number.h"
#include "game/rules/number_text.h"
#include "game/rules/settings_keys.h"
#include "game/rules/time_limit.h"
#include "game/services/gpgs_binder.h"
#include "game/services/gpgs_ids.h"
#include "platform/engine.h"
#include "platform/settings_store.h"
#include "platform/trace.h"

namespace deflect {

namespace {
constexpr const char* kSurvivalScene = "SurvivalMode_0";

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
    SavePlayData();
    SavePlayLogs();
    speedVector = {0, 0, 0};
    CountClear();
    item.SetActive(false);
    Trace::Emit("clear", {{"scene", engine().ActiveScene().name},
                          {"timeLeft", timeLimitReference ? timeLimitReference->timelimit : 0}});
}

void Player::CountClear() {
    SettingsStore& settings = engine().settings();
    const int32_t clears = settings.HasKey(keys::kTheCountOfClear)
                               ? settings.GetInt(keys::kTheCountOfClear, 0) + 1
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
    if (scene != kSurvivalScene)
        StartSequence(SendToSpreadSheet(std::string(LevelNumberText(scene)), 7));
    engine().settings().SetBool(keys::kWhetherUserPlayedMoreThanOnce, true);
    ReleaseMemory();
    if (scene == kSurvivalScene) EndSurvivalRun();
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
    GPGSBinder::Inst().ReportLeaderboard(GPGSIds::Of(engine()).leaderboard_global_ranking, best);
}

void Player::ReleaseMemory() {
    // Unloads what nothing references; the platform has no collector to force as well.
    engine().app().ReleaseUnusedAssets();
}

}  // namespace deflect
