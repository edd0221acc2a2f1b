#include "game/level_screen/ui_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/ball/player.h"
#include "game/level_screen/difficulty.h"
#include "game/rules/level_number.h"
#include "game/rules/number_text.h"
#include "game/rules/settings_keys.h"
#include "game/services/telemetry.h"
#include "platform/component_registry.h"
#include "platform/culture.h"
#include "platform/engine.h"
#include "platform/settings_store.h"

namespace deflect {

DEFLECT_REGISTER_COMPONENT(UIManager);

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

// --- set-up and every frame -----------------------------------------------------------------

void UIManager::OnCreate() {
    onPanelAskingWatchingRewardAD = false;
    const std::string& scene = engine().ActiveScene().name;
    // The last level has no next one to skip to.
    if (Level() == theNumberOfStages && btWantSkipOnDeathPanel)
        btWantSkipOnDeathPanel->interactable = false;
    review.RequestWhenDue(*this);
    isSurvivalMode = scene == theNameOfSurvivalMode;
    ApplyDifficultyTimeScale();
    const int32_t stored = engine().settings().GetInt(keys::kDifficulty);
    if (panelHowToPlay) {
        engine().time().timeScale = 0;
        if (tutorialVideo) {
            if (auto scale = DifficultyTimeScale(stored, theTimeScaleOfNormalDifficulty,
                                                 theTimeScaleOfEasyDifficulty))
                tutorialVideo->playbackSpeed = *scale;
        }
        panelHowToPlay->SetActive(true);
    }
    ShowDifficultyImages(stored);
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

// --- the death panel and the clear tally ----------------------------------------------------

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

}  // namespace deflect
