// The ways out of a running level: retry, stage select and next level from the clear, death and
// pause panels. Every wait is real time, so they run while the level is paused.

#include <string>

#include "game/ball/player.h"
#include "game/level_screen/ui_manager.h"
#include "game/rules/settings_keys.h"
#include "game/services/telemetry.h"
#include "platform/engine.h"
#include "platform/settings_store.h"

namespace deflect {

namespace {
constexpr const char* kStageSelectScene = "StageSelectScene";
// A quarter is exact in binary floating point, so four counted restarts add exactly 1 to the
// stored value, with no rounding drift.
constexpr float kCounterPerRestart = 0.25f;
constexpr int kRetryColumn = 3;
constexpr int kNextLevelColumn = 5;

// The count is kept in the settings store, not in this object, so it carries over the scene reload
// that ends a restart.
void AddToInterstitialCount(SettingsStore& settings) {
    settings.SetFloat(keys::kInterstitialAdCount,
                      settings.GetFloat(keys::kInterstitialAdCount) + kCounterPerRestart);
}
}  // namespace

// --- common steps ---------------------------------------------------------------------------

void UIManager::Release() {
    engine().app().ReleaseUnusedAssets();
}

// The time scale belongs to the engine rather than to the scene. It goes back to 1 before the
// load, or a level restarted from a slowed or stopped state would begin that way.
void UIManager::Reload() {
    engine().time().timeScale = 1;
    engine().LoadScene(engine().ActiveScene().name);
}

// The stage select opens on the third of its levels that holds this one.
void UIManager::RememberStageSelectThird() {
    const int32_t n = Level();
    // Outside levels 1 to 30 the stored third is left as it was.
    if (n < 1 || n > 30) return;
    // Subtracting 1 first keeps a tenth level in its own third: level 10 gives 9 / 10 = 0, level
    // 11 gives 1 and level 30 gives 2.
    engine().settings().SetInt(keys::kStageSelectInitialPosX, (n - 1) / 10);
}

// Halts the ball before time runs again, so that it cannot fly on during the wait before the scene
// load. Clearing isGravityExistent also holds the chasing wall and the rotating wheels, which test
// that flag on each fixed step. The time scale is restored even when no player is found.
void UIManager::StopBall() {
    if (Player* player = playerReference ? playerReference->GetComponent<Player>() : nullptr) {
        player->speedVector = Vec3{};
        player->isGravityExistent = false;
    }
    engine().time().timeScale = 1;
}

// The three lists hold plain pointers, null where a button is not set in the scene; Busy skips
// those.
UIManager::PanelButtons UIManager::ClearPanelButtons() const {
    return {btRetryOfPanelClear.component, btLevelSelectOfPanelClear.component,
            btGoToNextLevelOfPanelClear.component};
}

UIManager::PanelButtons UIManager::DeathPanelButtons() const {
    return {btRetryOfPanelDeath.component, btLevelSelectOfPanelDeath.component,
            btWantSkipOnDeathPanel.component};
}

UIManager::PanelButtons UIManager::PausePanelButtons() const {
    return {btRestartOfPanelPause.component, btExitLevelOfPanelPause.component,
            btResumeOfPanelPause.component};
}

// Disabling the whole panel at once keeps a second press from starting another sequence during the
// waits. Nothing here enables the buttons again: each caller ends by loading a scene.
void UIManager::Busy(const PanelButtons& buttons, const ObjectRef& circle) {
    for (Button* button : buttons)
        if (button) button->interactable = false;
    if (circle) circle->SetActive(true);
}

void UIManager::FunctionizedLauchInAppReviewFlowWhenClearAfterCheckingConditions() {
    review.LaunchWhenDue(*this,
                         playerReference ? playerReference->GetComponent<Player>() : nullptr);
}

// --- from the clear panel -------------------------------------------------------------------

void UIManager::RestartThisScene() {
    // The telemetry runs as a sequence of its own, so the restart's waits do not depend on how
    // long the sending takes.
    StartSequence(SendToSpreadSheet(engine(), LevelRow(), kRetryColumn));
    StartSequence(RestartThisSceneAfterWaiting(0.4f));
}

Sequence UIManager::RestartThisSceneAfterWaiting(float timeToWait) {
    Busy(ClearPanelButtons(), loadingCircleBtRetryOfPanelClear);
    co_await WaitRealtime(0.5 * timeToWait);
    FunctionizedLauchInAppReviewFlowWhenClearAfterCheckingConditions();
    Release();
    AddToInterstitialCount(engine().settings());
    co_await WaitRealtime(0.5 * timeToWait);
    if (AdMobManager::ShowInterstitialAd(engine(), adMobManager.component))
        co_await WaitRealtime(timeToWait);
    Reload();
}

void UIManager::ExitLevel() {
    StartSequence(ExitLevelAfterWaiting(0.4f));
}

// Leaving for the stage select neither raises the interstitial count nor asks for an ad, so the
// load comes after the two half waits, 0.4 s in total.
Sequence UIManager::ExitLevelAfterWaiting(float timeToWait) {
    Busy(ClearPanelButtons(), loadingCircleBtLevelSelectOfPanelClear);
    co_await WaitRealtime(0.5 * timeToWait);
    FunctionizedLauchInAppReviewFlowWhenClearAfterCheckingConditions();
    Release();
    co_await WaitRealtime(0.5 * timeToWait);
    RememberStageSelectThird();
    engine().LoadScene(kStageSelectScene);
}

void UIManager::GoNextLevel() {
    StartSequence(GoNextLevelAfterWaiting(1));
}

// Called with 1, this loads the next level after 1 s, or after 6 s when an interstitial was shown,
// since the extra wait is five times the base. Unlike the restarts it asks for an ad without
// raising the count.
Sequence UIManager::GoNextLevelAfterWaiting(float timeToWait) {
    Busy(ClearPanelButtons(), loadingCircleBtGoToNextLevelOfPanelClear);
    StartSequence(SendToSpreadSheet(engine(), LevelRow(), kNextLevelColumn));
    co_await WaitRealtime(0.5 * timeToWait);
    FunctionizedLauchInAppReviewFlowWhenClearAfterCheckingConditions();
    Release();
    co_await WaitRealtime(0.5 * timeToWait);
    if (AdMobManager::ShowInterstitialAd(engine(), adMobManager.component))
        co_await WaitRealtime(5 * timeToWait);
    const int32_t n = Level();
    SettingsStore& settings = engine().settings();
    // The next third of the stage select holds the level after a tenth.
    if (n % 10 == 0)
        settings.SetInt(keys::kStageSelectInitialPosX,
                        settings.GetInt(keys::kStageSelectInitialPosX) + 1);
    // Scenes are found by name, so the level numbering must match the scene names: from level 10
    // this loads Level_11.
    engine().LoadScene("Level_" + std::to_string(n + 1));
}

// --- from the death panel -------------------------------------------------------------------

void UIManager::RestartThisSceneOnBasicDeathPanel() {
    // A survival run sends no retry row.
    if (!isSurvivalMode) StartSequence(SendToSpreadSheet(engine(), LevelRow(), kRetryColumn));
    StartSequence(RestartThisSceneOnBasicDeathPanelAfterWaiting(0.4f));
}

// No review is offered after a death, so the release and the count come at once and the wait
// follows in one piece.
Sequence UIManager::RestartThisSceneOnBasicDeathPanelAfterWaiting(float timeToWait) {
    Busy(DeathPanelButtons(), loadingCircleBtRetryOfPanelDeath);
    Release();
    // A survival death has added to the counter already.
    if (!isSurvivalMode) AddToInterstitialCount(engine().settings());
    co_await WaitRealtime(timeToWait);
    if (AdMobManager::ShowInterstitialAd(engine(), adMobManager.component))
        co_await WaitRealtime(timeToWait);
    // Survival waits a second time when the base is under 1 s: 0.4 becomes 0.8 s, or 1.2 s after
    // an ad.
    if (isSurvivalMode && timeToWait < 1) co_await WaitRealtime(timeToWait);
    Reload();
}

void UIManager::ExitLevelOnBasicDeathPanel() {
    StartSequence(ExitLevelOnBasicDeathPanelAfterWaiting(0.4f));
}

Sequence UIManager::ExitLevelOnBasicDeathPanelAfterWaiting(float timeToWait) {
    Busy(DeathPanelButtons(), loadingCircleBtLevelSelectOfPanelDeath);
    Release();
    co_await WaitRealtime(timeToWait);
    RememberStageSelectThird();
    engine().LoadScene(kStageSelectScene);
}

// --- from the pause panel -------------------------------------------------------------------

void UIManager::RestartThisSceneOnBasicPausePanel() {
    StartSequence(SendToSpreadSheet(engine(), LevelRow(), kRetryColumn));
    StartSequence(RestartThisSceneOnBasicPausePanelAfterWaiting(0.4f));
}

// The ball is stopped first because StopBall also sets time running again. With 0.4 the wait is 2
// * 0.4 / 3, about 0.27 s, plus 0.4 s if an ad was shown.
Sequence UIManager::RestartThisSceneOnBasicPausePanelAfterWaiting(float timeToWait) {
    StopBall();
    Busy(PausePanelButtons(), loadingCircleBtRetryOfPanelPause);
    Release();
    AddToInterstitialCount(engine().settings());
    co_await WaitRealtime(2 * timeToWait / 3);
    if (AdMobManager::ShowInterstitialAd(engine(), adMobManager.component))
        co_await WaitRealtime(timeToWait);
    Reload();
}

void UIManager::ExitLevelOnBasicPausePanel() {
    StartSequence(ExitLevelOnBasicPausePanelAfterWaiting(0.4f));
}

// This route loads the scene directly instead of through Reload, so StopBall is what puts the time
// scale back to 1 after the pause.
Sequence UIManager::ExitLevelOnBasicPausePanelAfterWaiting(float timeToWait) {
    StopBall();
    Busy(PausePanelButtons(), loadingCircleBtExitLevelOfPanelPause);
    Release();
    co_await WaitRealtime(timeToWait);
    RememberStageSelectThird();
    engine().LoadScene(kStageSelectScene);
}

// The immediate restart: no wait, no disabled buttons, no interstitial count and no ad.
void UIManager::RawRestartThisScene() {
    Release();
    Reload();
}

}  // namespace deflect
