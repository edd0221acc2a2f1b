#pragma once
// The level screen controller: everything drawn over a running level, holding the scene's
// settings and the operations its buttons are bound to. It sets the level's speed from the
// difficulty and captions the panels; the work stands behind it in parts: the pause and its
// resume countdown, the ways out of the level, the clear tally and the rewarded-ad skip.

#include <cstdint>
#include <string>

#include "content/levels.h"
#include "content/scenes.h"
#include "game/level_screen/clear_tally.h"
#include "game/level_screen/level_exits.h"
#include "game/level_screen/level_pause.h"
#include "game/level_screen/reward_ad_skip.h"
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
    // The three gauge constants must agree: 39 + 100 * 4.05 = 444. Changing one means recomputing
    // another, or a value of 100 no longer lands on the full mark.
    static constexpr float kGaugeStart = 39;
    static constexpr float kGaugeFull = 444;
    static constexpr float kGaugePerHundredth = 4.05f;  // 405 units of travel stand for 0 to A
    // Channels are 0 to 255 values divided by a float literal; with a plain 255 the integer
    // division would turn 111 / 255 into 0.
    static constexpr Color kGradeCColor{111 / 255.0f, 66 / 255.0f, 14 / 255.0f, 161 / 255.0f};
    static constexpr Color kGradeBColor{207 / 255.0f, 207 / 255.0f, 207 / 255.0f, 212 / 255.0f};
    static constexpr Color kGradeAColor{156 / 255.0f, 130 / 255.0f, 45 / 255.0f, 161 / 255.0f};

    static constexpr float kResumeSeconds = 2;
    // With 2 seconds this gives 81 passes, not 80, because the last remainder is still slightly
    // above 0. The digit reads 2 for the first 41 passes and 1 for the other 40.
    static constexpr float kResumeTick = 0.025f;

    // Scene settings, and the state kept beside them.
    int32_t theNumberOfStages = content::kNumberOfStages;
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
    std::string theNameOfSurvivalMode = scenes::kSurvivalModeScene;
    ComponentRef<SoundSource> soundWhenReachSABC;
    ComponentRef<Text> textLevelInfoOnPanelPause;
    ComponentRef<Text> textLevelInfoOnPanelClear;
    ComponentRef<Text> textLevelInfoOnPanelDeath;
    ObjectRef playerReference;
    ComponentRef<TimeLimit> textTimelimitReference;
    ComponentRef<Button> btPause;
    ObjectRef panelPause;
    // Stays true through the resume countdown and turns false only after the panel is hidden and
    // the speed is set again.
    bool onPanelPause = false;
    ObjectRef panelClear;
    ComponentRef<UiRect> progressBarGaugeReference;
    ComponentRef<Text> textSecondsLeftReference;
    ComponentRef<Text> textGradeReference;
    ObjectRef panelDeath;
    ObjectRef StartStageInfoPanel;
    // Hidden while the countdown circle is up and shown again before the whole panel closes, so
    // the next pause opens on its normal content.
    ObjectRef centerPanelOfPanelPause;
    ObjectRef panelCircleResumeWaitingOfPanelPause;
    ComponentRef<Text> textResumeWaitingOfPanelPause;
    // Its fill grows by tick / seconds, 0.025 / 2 = 0.0125 a pass, and is reset to 0 at the end
    // because the next countdown adds to whatever is left.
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
    void OnOffPanelPause() { pause_.OnOffPanelPause(); }
    void OnOffPanelHowToPlay() { pause_.OnOffPanelHowToPlay(); }
    void ChangeDifficulty();
    void BackKeyToQuitGame();
    void QuitGame();

    // The ways out of the level.
    void RestartThisScene() { exits_.Leave(LevelExit::RetryFromClear); }
    void ExitLevel() { exits_.Leave(LevelExit::StageSelectFromClear); }
    void GoNextLevel() { exits_.Leave(LevelExit::NextLevelFromClear); }
    void RestartThisSceneOnBasicDeathPanel() { exits_.Leave(LevelExit::RetryFromDeath); }
    void ExitLevelOnBasicDeathPanel() { exits_.Leave(LevelExit::StageSelectFromDeath); }
    void RestartThisSceneOnBasicPausePanel() { exits_.Leave(LevelExit::RetryFromPause); }
    void ExitLevelOnBasicPausePanel() { exits_.Leave(LevelExit::StageSelectFromPause); }
    void RawRestartThisScene() { exits_.RawRestartThisScene(); }

    // The rewarded-ad skip.
    void OnOffPanelAskingRewardAD() { skip_.OnOffPanelAskingRewardAD(); }
    void BtShowRewardAD() { skip_.BtShowRewardAD(); }

    // The death panel and the clear tally.
    void OnOffPanelDeath();
    Sequence OnPanelDeathAfterWaiting();
    void WhenLevelClear() { tally_.WhenLevelClear(); }

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void VisitFields(FieldVisitor& visitor) override;
    void DeclareMethods(MethodList& methods) override;

    // For the parts: the level's number as the telemetry rows write it, and as a number (0
    // outside the basic levels).
    std::string LevelRow() const;
    int32_t Level() const;

private:
    void CaptionPanels();
    void ShowSurvivalScores();

    LevelPause pause_{*this};
    LevelExits exits_{*this};
    ClearTally tally_{*this};
    RewardAdSkip skip_{*this};
};

}  // namespace deflect
