#include "game/level_screen/ui_manager.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "game/ball/player.h"
#include "game/level_screen/difficulty.h"
#include "game/level_screen/panel_how_to_play.h"
#include "game/rules/level_number.h"
#include "game/rules/number_text.h"
#include "game/rules/settings_keys.h"
#include "game/rules/stored_count.h"
#include "game/services/reward_ad_cooldown.h"
#include "game/services/telemetry.h"
#include "platform/culture/culture.h"
#include "platform/engine/engine.h"
#include "platform/settings/settings_store.h"

namespace deflect {

void UIManager::VisitFields(FieldVisitor& visitor) {
    visitor.Setting("theNumberOfStages", theNumberOfStages);
    visitor.Setting("theTimeScaleOfNormalDifficulty", theTimeScaleOfNormalDifficulty);
    visitor.Setting("theTimeScaleOfEasyDifficulty", theTimeScaleOfEasyDifficulty);
    visitor.Setting("tutorialVideo", tutorialVideo);
    visitor.State("adMobManager", adMobManager);
    visitor.Setting("imageTextNormal", imageTextNormal);
    visitor.Setting("imageTextHard", imageTextHard);
    visitor.Setting("imageTextEasy", imageTextEasy);
    visitor.Setting("panelAskingWatchingRewardAD", panelAskingWatchingRewardAD);
    visitor.State("onPanelAskingWatchingRewardAD", onPanelAskingWatchingRewardAD);
    visitor.Setting("btWantSkipOnDeathPanel", btWantSkipOnDeathPanel);
    visitor.Setting("textYesChangeableToTimeLeftToShowNextRewardAD",
                    textYesChangeableToTimeLeftToShowNextRewardAD);
    visitor.Setting("btYesToSkipOnPanelWantSkip", btYesToSkipOnPanelWantSkip);
    visitor.State("isSurvivalMode", isSurvivalMode);
    visitor.Setting("theNameOfSurvivalMode", theNameOfSurvivalMode);
    visitor.Setting("soundWhenReachSABC", soundWhenReachSABC);
    visitor.Setting("textLevelInfoOnPanelPause", textLevelInfoOnPanelPause);
    visitor.Setting("textLevelInfoOnPanelClear", textLevelInfoOnPanelClear);
    visitor.Setting("textLevelInfoOnPanelDeath", textLevelInfoOnPanelDeath);
    visitor.Setting("playerReference", playerReference);
    visitor.Setting("textTimelimitReference", textTimelimitReference);
    visitor.Setting("btPause", btPause);
    visitor.Setting("panelPause", panelPause);
    visitor.State("onPanelPause", onPanelPause);
    visitor.Setting("panelClear", panelClear);
    visitor.Setting("progressBarGaugeReference", progressBarGaugeReference);
    visitor.Setting("textSecondsLeftReference", textSecondsLeftReference);
    visitor.Setting("textGradeReference", textGradeReference);
    visitor.Setting("panelDeath", panelDeath);
    visitor.Setting("StartStageInfoPanel", StartStageInfoPanel);
    visitor.Setting("centerPanelOfPanelPause", centerPanelOfPanelPause);
    visitor.Setting("panelCircleResumeWaitingOfPanelPause", panelCircleResumeWaitingOfPanelPause);
    visitor.Setting("textResumeWaitingOfPanelPause", textResumeWaitingOfPanelPause);
    visitor.Setting("waitingGaugeCircleOfPanelPause", waitingGaugeCircleOfPanelPause);
    visitor.Setting("btRetryOfPanelClear", btRetryOfPanelClear);
    visitor.Setting("btLevelSelectOfPanelClear", btLevelSelectOfPanelClear);
    visitor.Setting("btGoToNextLevelOfPanelClear", btGoToNextLevelOfPanelClear);
    visitor.Setting("btRetryOfPanelDeath", btRetryOfPanelDeath);
    visitor.Setting("btLevelSelectOfPanelDeath", btLevelSelectOfPanelDeath);
    visitor.Setting("btRestartOfPanelPause", btRestartOfPanelPause);
    visitor.Setting("btExitLevelOfPanelPause", btExitLevelOfPanelPause);
    visitor.Setting("btResumeOfPanelPause", btResumeOfPanelPause);
    visitor.Setting("loadingCircleBtRetryOfPanelClear", loadingCircleBtRetryOfPanelClear);
    visitor.Setting("loadingCircleBtLevelSelectOfPanelClear",
                    loadingCircleBtLevelSelectOfPanelClear);
    visitor.Setting("loadingCircleBtGoToNextLevelOfPanelClear",
                    loadingCircleBtGoToNextLevelOfPanelClear);
    visitor.Setting("loadingCircleBtRetryOfPanelDeath", loadingCircleBtRetryOfPanelDeath);
    visitor.Setting("loadingCircleBtLevelSelectOfPanelDeath",
                    loadingCircleBtLevelSelectOfPanelDeath);
    visitor.Setting("loadingCircleBtRetryOfPanelPause", loadingCircleBtRetryOfPanelPause);
    visitor.Setting("loadingCircleBtExitLevelOfPanelPause", loadingCircleBtExitLevelOfPanelPause);
    visitor.Setting("panelHowToPlay", panelHowToPlay);
    visitor.Setting("textSurvivalModeBestScore", textSurvivalModeBestScore);
    visitor.State("lastBestSurvivalModeScore", lastBestSurvivalModeScore);
    visitor.State("rtOfProgressBar", rtOfProgressBar);
    visitor.State("sceneNumber", sceneNumber);
    visitor.State("gaugeValue", gaugeValue);
    visitor.State("reachedB", reachedB);
    visitor.State("reachedA", reachedA);
    visitor.State("locationToReach", locationToReach);
    visitor.State("timeleftToShow", timeleftToShow);
    visitor.State("timeDeltaForYieldReturn", timeDeltaForYieldReturn);
}

void UIManager::DeclareMethods(MethodList& methods) {
    methods.Add("OnOffPanelPause", [this] { OnOffPanelPause(); });
    methods.Add("OnOffPanelHowToPlay", [this] { OnOffPanelHowToPlay(); });
    methods.Add("ChangeDifficulty", [this] { ChangeDifficulty(); });
    methods.Add("BackKeyToQuitGame", [this] { BackKeyToQuitGame(); });
    methods.Add("QuitGame", [this] { QuitGame(); });
    methods.Add("RestartThisScene", [this] { RestartThisScene(); });
    methods.Add("ExitLevel", [this] { ExitLevel(); });
    methods.Add("GoNextLevel", [this] { GoNextLevel(); });
    methods.Add("RestartThisSceneOnBasicDeathPanel",
                [this] { RestartThisSceneOnBasicDeathPanel(); });
    methods.Add("ExitLevelOnBasicDeathPanel", [this] { ExitLevelOnBasicDeathPanel(); });
    methods.Add("RestartThisSceneOnBasicPausePanel",
                [this] { RestartThisSceneOnBasicPausePanel(); });
    methods.Add("ExitLevelOnBasicPausePanel", [this] { ExitLevelOnBasicPausePanel(); });
    methods.Add("RawRestartThisScene", [this] { RawRestartThisScene(); });
    methods.Add("OnOffPanelAskingRewardAD", [this] { OnOffPanelAskingRewardAD(); });
    methods.Add("BtShowRewardAD", [this] { BtShowRewardAD(); });
    methods.Add("OnOffPanelDeath", [this] { OnOffPanelDeath(); });
    methods.Add("WhenLevelClear", [this] { WhenLevelClear(); });
}

// --- set-up and every frame ------------------------------------------------------------------

void UIManager::OnCreate() {
    onPanelAskingWatchingRewardAD = false;
    const std::string& scene = engine().ActiveScene().name;
    isSurvivalMode = scene == theNameOfSurvivalMode;
    // The last level has no next one to skip to, and survival is no level to skip.
    if ((Level() == theNumberOfStages || isSurvivalMode) && btWantSkipOnDeathPanel)
        btWantSkipOnDeathPanel->interactable = false;
    review.RequestWhenDue(*this);
    ApplyDifficultyTimeScale();
    const int32_t stored = engine().settings().GetInt(keys::kDifficulty);
    if (panelHowToPlay) {
        HoldLevel();
        if (tutorialVideo) {
            if (auto scale = DifficultyTimeScale(stored, theTimeScaleOfNormalDifficulty,
                                                 theTimeScaleOfEasyDifficulty))
                tutorialVideo->playbackSpeed = *scale;
        }
        panelHowToPlay->SetActive(true);
    }
    ShowDifficultyImages(stored, {imageTextNormal, imageTextHard, imageTextEasy});
}

void UIManager::OnFirstFrame() {
    CaptionPanels();
}

void UIManager::OnFrame() {
    if (onPanelAskingWatchingRewardAD) ShowTimeLeftToShowAnotherRewardAD();
    BackKeyToOnoffPanelPause();
    const Player* player = playerReference ? playerReference->GetComponent<Player>() : nullptr;
    if (btPause) btPause->interactable = player && player->isGravityExistent;
    if (isSurvivalMode) ShowSurvivalScores();
}

void UIManager::CaptionPanels() {
    if (isSurvivalMode) {
        if (textLevelInfoOnPanelPause) textLevelInfoOnPanelPause->text = "SURVIVAL MODE";
        lastBestSurvivalModeScore = engine().settings().GetInt(keys::kBestSurvivalModeScore);
        return;
    }
    const std::string n = LevelRow();
    if (textLevelInfoOnPanelPause) textLevelInfoOnPanelPause->text = "Level " + n;
    if (textLevelInfoOnPanelClear) textLevelInfoOnPanelClear->text = "Level " + n + " Clear!!";
    if (textLevelInfoOnPanelDeath) textLevelInfoOnPanelDeath->text = "Level " + n;
}

void UIManager::ShowSurvivalScores() {
    if (!textTimelimitReference) return;
    const Culture& culture = CultureNamed(engine().config().culture);
    const float score = textTimelimitReference->timelimit;
    const int32_t shownScore = CeilToInt(score);
    if (textLevelInfoOnPanelDeath)
        textLevelInfoOnPanelDeath->text = GroupedWholeText(shownScore, culture);
    const int64_t best = score > static_cast<float>(lastBestSurvivalModeScore)
                             ? shownScore
                             : engine().settings().GetInt(keys::kBestSurvivalModeScore);
    if (textSurvivalModeBestScore)
        textSurvivalModeBestScore->text = "Best score: " + GroupedWholeText(best, culture);
}

std::string UIManager::LevelRow() const {
    return std::string(LevelNumberText(engine().ActiveScene().name));
}

int32_t UIManager::Level() const {
    return LevelNumber(engine().ActiveScene().name).value_or(0);
}

// --- the death panel and the clear tally -----------------------------------------------------

void UIManager::OnOffPanelDeath() {
    StartSequence(OnPanelDeathAfterWaiting());
}

Sequence UIManager::OnPanelDeathAfterWaiting() {
    co_await WaitRealtime(0.5);
    if (panelDeath) panelDeath->SetActive(true);
}

void UIManager::WhenLevelClear() {
    StartSequence(WhenClear(progressBarGaugeReference.component));
}

Sequence UIManager::WhenClear(UiRect* rtOfProgressBarToFill) {
    const std::string scene = engine().ActiveScene().name;
    StartSequence(SendToSpreadSheet(engine(), std::string(LevelNumberText(scene)), 6));
    co_await WaitRealtime(0.5);

    if (panelClear) panelClear->SetActive(true);
    rtOfProgressBar.component = rtOfProgressBarToFill;
    if (rtOfProgressBar) rtOfProgressBar->size.x = kGaugeStart;
    if (textGradeReference) textGradeReference->color = kGradeCColor;
    const GradeCriterion* found =
        textTimelimitReference ? CriterionOfScene(scene, textTimelimitReference->gradeCriteria)
                               : nullptr;
    if (!found) {  // nothing to count against; the player may still leave
        EnableClearButtons(false);
        co_return;
    }
    const GradeCriterion criterion = *found;
    const float timeLeft = textTimelimitReference->timelimit;
    sceneNumber = LevelNumber(scene).value_or(
        static_cast<int32_t>(found - textTimelimitReference->gradeCriteria.data()));
    StartTally(criterion, timeLeft);

    while (gaugeValue < locationToReach || timeleftToShow < timeLeft) {
        co_await WaitRealtime(timeDeltaForYieldReturn);
        Tick(criterion, timeLeft);
    }
    co_await WaitRealtime(0.2);

    const Player* player = playerReference ? playerReference->GetComponent<Player>() : nullptr;
    EnableClearButtons(player && player->theNumberOfStages >= sceneNumber + 1);
}

void UIManager::StartTally(const GradeCriterion& criterion, float timeLeft) {
    gaugeValue = kGaugeStart;
    reachedB = reachedA = false;
    timeleftToShow = 0;
    locationToReach = timeLeft >= criterion.aFrom
                          ? kGaugeFull
                          : kGaugeStart + (timeLeft / criterion.aFrom) * 100 * kGaugePerHundredth;
    timeDeltaForYieldReturn = timeLeft >= 15 ? 0.008f : timeLeft >= 10 ? 0.01f : 0.03f;
}

void UIManager::Tick(const GradeCriterion& criterion, float timeLeft) {
    if (gaugeValue < locationToReach)
        gaugeValue = std::min(gaugeValue + kGaugePerHundredth, kGaugeFull);
    if (timeleftToShow < timeLeft) {
        timeleftToShow = std::min(timeleftToShow + criterion.aFrom / 100, timeLeft);
        if (textSecondsLeftReference)
            textSecondsLeftReference->text =
                "You left " + FloatDisplayText(std::ceil(timeleftToShow)) + " seconds!";
    }
    if (rtOfProgressBar) rtOfProgressBar->size.x = gaugeValue;
    if (timeleftToShow >= criterion.bFrom && !reachedB) {
        reachedB = true;
        ShowGrade("B", kGradeBColor);
    }
    if (timeleftToShow >= criterion.aFrom && !reachedA) {
        reachedA = true;
        ShowGrade("A", kGradeAColor);
    }
}

void UIManager::ShowGrade(const char* letter, Color color) {
    if (textGradeReference) {
        textGradeReference->text = letter;
        textGradeReference->color = color;
    }
    if (soundWhenReachSABC) soundWhenReachSABC->Play();
}

void UIManager::EnableClearButtons(bool hasNextLevel) {
    if (btRetryOfPanelClear) btRetryOfPanelClear->interactable = true;
    if (btLevelSelectOfPanelClear) btLevelSelectOfPanelClear->interactable = true;
    if (btGoToNextLevelOfPanelClear) btGoToNextLevelOfPanelClear->interactable = hasNextLevel;
}

// --- the pause, the resume countdown, the how-to-play panel and the difficulty button --------

namespace {
void Show(const ObjectRef& object, bool shown) {
    if (object) object->SetActive(shown);
}
}  // namespace

void UIManager::ApplyDifficultyTimeScale() {
    const int32_t stored = engine().settings().GetInt(keys::kDifficulty);
    if (auto scale = DifficultyTimeScale(stored, theTimeScaleOfNormalDifficulty,
                                         theTimeScaleOfEasyDifficulty))
        engine().time().timeScale = *scale;
}

void UIManager::HoldLevel() {
    timeScaleBeforeHold_ = engine().time().timeScale;
    engine().time().timeScale = 0;
}

// The difficulty's speed; a stored difficulty that names none (no button can mend it) gives
// back the speed the level had, where it once left the level frozen at 0.
void UIManager::ReleaseLevel() {
    engine().time().timeScale =
        DifficultyTimeScale(engine().settings().GetInt(keys::kDifficulty),
                            theTimeScaleOfNormalDifficulty, theTimeScaleOfEasyDifficulty)
            .value_or(timeScaleBeforeHold_);
}

void UIManager::OnOffPanelPause() {
    if (!panelPause) return;
    if (onPanelPause) {
        StartSequence(ResumeGameAfterWaiting(kResumeSeconds));
        return;
    }
    panelPause->SetActive(true);
    HoldLevel();
    onPanelPause = true;
}

void UIManager::BackKeyToOnoffPanelPause() {
    const Input& input = engine().input();
    const bool back = engine().app().HasBackKey() && input.BackKeyHeld();
    // A player who looks away comes back to a paused level, as after the back key; looking
    // away never resumes one.
    const bool away = input.WentAway() && !onPanelPause;
    if (!back && !away) return;
    const Player* player = playerReference ? playerReference->GetComponent<Player>() : nullptr;
    if (player && player->isGravityExistent) OnOffPanelPause();
}

Sequence UIManager::ResumeGameAfterWaiting(float secondsToWait) {
    Show(centerPanelOfPanelPause, false);
    Show(panelCircleResumeWaitingOfPanelPause, true);
    // Ticks keep to a fixed beat from the start rather than from the frame that saw the last
    // one, and a frame longer than a tick takes every tick that fell due in it, so the countdown
    // lasts its seconds at any frame rate.
    double beat = engine().time().gameRealtime;
    // Float steps on purpose: 2 - 80 ticks stays just above 0, so the digit never reads 0.
    for (float remaining = secondsToWait; remaining >= 0; remaining -= kResumeTick) {
        if (textResumeWaitingOfPanelPause)
            textResumeWaitingOfPanelPause->text = std::to_string(CeilToInt(remaining));
        beat += kResumeTick;
        if (beat > engine().time().gameRealtime)
            co_await WaitRealtime(beat - engine().time().gameRealtime);
        if (waitingGaugeCircleOfPanelPause)
            waitingGaugeCircleOfPanelPause->fillAmount += kResumeTick / secondsToWait;
    }
    if (waitingGaugeCircleOfPanelPause) waitingGaugeCircleOfPanelPause->fillAmount = 0;
    Show(centerPanelOfPanelPause, true);
    Show(panelCircleResumeWaitingOfPanelPause, false);
    Show(panelPause, false);
    ReleaseLevel();
    onPanelPause = false;
}

void UIManager::OnOffPanelHowToPlay() {
    if (GameObject* panel = engine().Find(PanelHowToPlay::kObjectName)) panel->SetActive(false);
    engine().app().ReleaseUnusedAssets();
    ReleaseLevel();
}

void UIManager::ChangeDifficulty() {
    StartSequence(SendToSpreadSheet(engine(), "1", 12));
    CycleStoredDifficulty(engine().settings(), {imageTextNormal, imageTextHard, imageTextEasy});
}

void UIManager::BackKeyToQuitGame() {
    if (engine().app().HasBackKey() && engine().input().BackKeyHeld()) QuitGame();
}

void UIManager::QuitGame() {
    if (engine().app().HasBackKey()) engine().app().Quit();
}

// --- the ways out: retry, stage select and next level ----------------------------------------
// Every wait is real time, so they run while the level is paused.

namespace {
constexpr const char* kStageSelectScene = "StageSelectScene";
constexpr float kCounterPerRestart = 0.25f;
constexpr int kRetryColumn = 3;
constexpr int kNextLevelColumn = 5;

void AddToInterstitialCount(SettingsStore& settings) {
    settings.SetFloat(keys::kInterstitialAdCount,
                      settings.GetFloat(keys::kInterstitialAdCount) + kCounterPerRestart);
}
}  // namespace

// --- common steps ----------------------------------------------------------------------------

void UIManager::Release() {
    engine().app().ReleaseUnusedAssets();
}

void UIManager::Reload() {
    engine().time().timeScale = 1;
    engine().LoadScene(engine().ActiveScene().name);
}

// The stage select opens on the third of its levels that holds this one.
void UIManager::RememberStageSelectThird() {
    const int32_t n = Level();
    if (n < 1 || n > 30) return;
    engine().settings().SetInt(keys::kStageSelectInitialPosX, (n - 1) / 10);
}

void UIManager::StopBall() {
    if (Player* player = playerReference ? playerReference->GetComponent<Player>() : nullptr) {
        player->speedVector = Vec3{};
        player->isGravityExistent = false;
    }
    engine().time().timeScale = 1;
}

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

void UIManager::Busy(const PanelButtons& buttons, const ObjectRef& circle) {
    for (Button* button : buttons)
        if (button) button->interactable = false;
    if (circle) circle->SetActive(true);
}

void UIManager::FunctionizedLauchInAppReviewFlowWhenClearAfterCheckingConditions() {
    review.LaunchWhenDue(*this,
                         playerReference ? playerReference->GetComponent<Player>() : nullptr);
}

// --- from the clear panel --------------------------------------------------------------------

void UIManager::RestartThisScene() {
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
                        CountedOnce(settings.GetInt(keys::kStageSelectInitialPosX)));
    engine().LoadScene("Level_" + std::to_string(n + 1));
}

// --- from the death panel --------------------------------------------------------------------

void UIManager::RestartThisSceneOnBasicDeathPanel() {
    if (!isSurvivalMode) StartSequence(SendToSpreadSheet(engine(), LevelRow(), kRetryColumn));
    StartSequence(RestartThisSceneOnBasicDeathPanelAfterWaiting(0.4f));
}

Sequence UIManager::RestartThisSceneOnBasicDeathPanelAfterWaiting(float timeToWait) {
    Busy(DeathPanelButtons(), loadingCircleBtRetryOfPanelDeath);
    Release();
    // A survival death has added to the counter already.
    if (!isSurvivalMode) AddToInterstitialCount(engine().settings());
    co_await WaitRealtime(timeToWait);
    if (AdMobManager::ShowInterstitialAd(engine(), adMobManager.component))
        co_await WaitRealtime(timeToWait);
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

// --- from the pause panel --------------------------------------------------------------------

void UIManager::RestartThisSceneOnBasicPausePanel() {
    StartSequence(SendToSpreadSheet(engine(), LevelRow(), kRetryColumn));
    StartSequence(RestartThisSceneOnBasicPausePanelAfterWaiting(0.4f));
}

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

Sequence UIManager::ExitLevelOnBasicPausePanelAfterWaiting(float timeToWait) {
    StopBall();
    Busy(PausePanelButtons(), loadingCircleBtExitLevelOfPanelPause);
    Release();
    co_await WaitRealtime(timeToWait);
    RememberStageSelectThird();
    engine().LoadScene(kStageSelectScene);
}

void UIManager::RawRestartThisScene() {
    Release();
    Reload();
}

// --- the death panel's skip ------------------------------------------------------------------
// The asking panel, its yes button that starts the rewarded ad, and the cooldown countdown on
// that button's label.

namespace {
constexpr int kSkipColumn = 4;

// Hours within the day, minutes and seconds, without leading zeros: 2:5:9.
std::string CooldownText(LocalClock::Duration left) {
    using namespace std::chrono;
    const auto total = duration_cast<seconds>(left).count();
    return fmt::format("{}:{}:{}", total / 3600 % 24, total / 60 % 60, total % 60);
}
}  // namespace

void UIManager::OnOffPanelAskingRewardAD() {
    onPanelAskingWatchingRewardAD = !onPanelAskingWatchingRewardAD;
    if (panelAskingWatchingRewardAD)
        panelAskingWatchingRewardAD->SetActive(onPanelAskingWatchingRewardAD);
}

void UIManager::ShowTimeLeftToShowAnotherRewardAD() {
    if (!onPanelAskingWatchingRewardAD) return;
    const std::optional<LocalClock::Duration> left = RewardAdCooldownLeft(engine());
    if (!left) return;
    const bool over = *left < std::chrono::seconds(1);
    if (textYesChangeableToTimeLeftToShowNextRewardAD)
        textYesChangeableToTimeLeftToShowNextRewardAD->text = over ? "Yes" : CooldownText(*left);
    if (btYesToSkipOnPanelWantSkip) btYesToSkipOnPanelWantSkip->interactable = over;
}

void UIManager::BtShowRewardAD() {
    StartSequence(SendToSpreadSheet(engine(), LevelRow(), kSkipColumn));
    if (!engine().app().HasAds()) return;
    if (btYesToSkipOnPanelWantSkip) btYesToSkipOnPanelWantSkip->interactable = false;
    if (AdMobManager* ads = AdMobManager::Find(engine())) ads->ShowRewardAd();
}

}  // namespace deflect
