#pragma once
// The level screen controller: everything drawn over a running level. It sets the level's speed
// from the difficulty, pauses and resumes, shows the death panel and the clear tally, leads out
// of the level from the panels and offers the rewarded-ad skip.

#include <array>
#include <cstdint>
#include <string>

#include "game/rules/time_limit.h"
#include "game/services/ad_mob_manager.h"
#include "game/services/in_app_review_flow.h"
#include "platform/audio/sound_source.h"
#include "platform/engine/component.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/video_player.h"

namespace deflect {

class UIManager final : public Component {
    DEFLECT_COMPONENT(UIManager)
public:
    static constexpr float kGaugeStart = 39;
    static constexpr float kGaugeFull = 444;
    static constexpr float kGaugePerHundredth = 4.05f;  // 405 units of travel stand for 0 to A
    static constexpr Color kGradeCColor{111 / 255.0f, 66 / 255.0f, 14 / 255.0f, 161 / 255.0f};
    static constexpr Color kGradeBColor{207 / 255.0f, 207 / 255.0f, 207 / 255.0f, 212 / 255.0f};
    static constexpr Color kGradeAColor{156 / 255.0f, 130 / 255.0f, 45 / 255.0f, 161 / 255.0f};

    static constexpr float kResumeSeconds = 2;
    static constexpr float kResumeTick = 0.025f;

    // Scene settings, and the state kept beside them.
    int32_t theNumberOfStages = 30;
    float theTimeScaleOfNormalDifficulty = 0.7f;
    float theTimeScaleOfEasyDifficulty = 0.5f;
    ComponentRef<VideoPlayer> tutorialVideo;
    ComponentRef<AdMobManager> adMobManager;
    ObjectRef imageTextNormal;
    ObjectRef imageTextHard;
    ObjectRef imageTextEasy;
    ObjectRef panelAskingWatchingRewardAD;
    bool onPanelAskingWatchingRewardAD = false;
    ComponentRef<Button> btWantSkipOnDeathPanel;
    ComponentRef<Text> textYesChangeableToTimeLeftToShowNextRewardAD;
    ComponentRef<Button> btYesToSkipOnPanelWantSkip;
    InAppReviewFlow review;
    bool isSurvivalMode = false;
    std::string theNameOfSurvivalMode = "SurvivalMode_0";
    ComponentRef<SoundSource> soundWhenReachSABC;
    ComponentRef<Text> textLevelInfoOnPanelPause;
    ComponentRef<Text> textLevelInfoOnPanelClear;
    ComponentRef<Text> textLevelInfoOnPanelDeath;
    ObjectRef playerReference;
    ComponentRef<TimeLimit> textTimelimitReference;
    ComponentRef<Button> btPause;
    ObjectRef panelPause;
    bool onPanelPause = false;
    ObjectRef panelClear;
    ComponentRef<UiRect> progressBarGaugeReference;
    ComponentRef<Text> textSecondsLeftReference;
    ComponentRef<Text> textGradeReference;
    ObjectRef panelDeath;
    ObjectRef StartStageInfoPanel;
    ObjectRef centerPanelOfPanelPause;
    ObjectRef panelCircleResumeWaitingOfPanelPause;
    ComponentRef<Text> textResumeWaitingOfPanelPause;
    ComponentRef<Image> waitingGaugeCircleOfPanelPause;
    ComponentRef<Button> btRetryOfPanelClear;
    ComponentRef<Button> btLevelSelectOfPanelClear;
    ComponentRef<Button> btGoToNextLevelOfPanelClear;
    ComponentRef<Button> btRetryOfPanelDeath;
    ComponentRef<Button> btLevelSelectOfPanelDeath;
    ComponentRef<Button> btRestartOfPanelPause;
    ComponentRef<Button> btExitLevelOfPanelPause;
    ComponentRef<Button> btResumeOfPanelPause;
    ObjectRef loadingCircleBtRetryOfPanelClear;
    ObjectRef loadingCircleBtLevelSelectOfPanelClear;
    ObjectRef loadingCircleBtGoToNextLevelOfPanelClear;
    ObjectRef loadingCircleBtRetryOfPanelDeath;
    ObjectRef loadingCircleBtLevelSelectOfPanelDeath;
    ObjectRef loadingCircleBtRetryOfPanelPause;
    ObjectRef loadingCircleBtExitLevelOfPanelPause;
    ObjectRef panelHowToPlay;
    ComponentRef<Text> textSurvivalModeBestScore;
    int32_t lastBestSurvivalModeScore = 0;

    // State of the clear tally.
    ComponentRef<UiRect> rtOfProgressBar;
    int32_t sceneNumber = 0;
    float gaugeValue = 0;
    bool reachedB = false;
    bool reachedA = false;
    float locationToReach = 0;
    float timeleftToShow = 0;
    float timeDeltaForYieldReturn = 0;

    // Set-up, pause and resume.
    void ApplyDifficultyTimeScale();
    void OnOffPanelPause();
    void BackKeyToOnoffPanelPause();
    Sequence ResumeGameAfterWaiting(float secondsToWait);
    void OnOffPanelHowToPlay();
    void ChangeDifficulty();
    void BackKeyToQuitGame();
    void QuitGame();

    // The ways out of the level.
    void RestartThisScene();
    void ExitLevel();
    void GoNextLevel();
    void RestartThisSceneOnBasicDeathPanel();
    void ExitLevelOnBasicDeathPanel();
    void RestartThisSceneOnBasicPausePanel();
    void ExitLevelOnBasicPausePanel();
    void RawRestartThisScene();
    Sequence RestartThisSceneAfterWaiting(float timeToWait);
    Sequence ExitLevelAfterWaiting(float timeToWait);
    Sequence GoNextLevelAfterWaiting(float timeToWait);
    Sequence RestartThisSceneOnBasicDeathPanelAfterWaiting(float timeToWait);
    Sequence ExitLevelOnBasicDeathPanelAfterWaiting(float timeToWait);
    Sequence RestartThisSceneOnBasicPausePanelAfterWaiting(float timeToWait);
    Sequence ExitLevelOnBasicPausePanelAfterWaiting(float timeToWait);
    void FunctionizedLauchInAppReviewFlowWhenClearAfterCheckingConditions();

    // The rewarded-ad skip.
    void OnOffPanelAskingRewardAD();
    void ShowTimeLeftToShowAnotherRewardAD();
    void BtShowRewardAD();

    // The death panel and the clear tally.
    void OnOffPanelDeath();
    Sequence OnPanelDeathAfterWaiting();
    void WhenLevelClear();
    Sequence WhenClear(UiRect* rtOfProgressBarToFill);

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void VisitFields(FieldVisitor& visitor) override;
    void DeclareMethods(MethodList& methods) override;

private:
    void HoldLevel();
    void ReleaseLevel();
    void CaptionPanels();
    void ShowSurvivalScores();
    std::string LevelRow() const;
    int32_t Level() const;
    void Release();
    void Reload();
    void RememberStageSelectThird();
    void StopBall();
    // A transition's panel buttons, disabled while it runs.
    using PanelButtons = std::array<Button*, 3>;
    PanelButtons ClearPanelButtons() const;
    PanelButtons DeathPanelButtons() const;
    PanelButtons PausePanelButtons() const;
    void Busy(const PanelButtons& buttons, const ObjectRef& circle);

    void StartTally(const GradeCriterion& criterion, float timeLeft);
    void Tick(const GradeCriterion& criterion, float timeLeft);
    void ShowGrade(const char* letter, Color color);
    void EnableClearButtons(bool hasNextLevel);

    // The speed the level had when the pause or the how-to-play panel held it.
    float timeScaleBeforeHold_ = 1;
};

}  // namespace deflect
