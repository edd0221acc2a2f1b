#pragma once
// The front-end controller: one on each of the title, the stage select and the options page,
// acting on the parts that belong to the active scene. It signs in, lays out the stage select
// from the records, enters levels and survival mode, shows the play log, resets all data and
// backs progress up to the cloud and brings it back, with an undo for the restore.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/front_end/restore_undo.h"
#include "game/services/ad_mob_manager.h"
#include "platform/engine/component.h"
#include "platform/services/game_services.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"

namespace deflect {

class UINotStage final : public Component {
    DEFLECT_COMPONENT(UINotStage)
public:
    static constexpr Color kGradeAColor{0.7264151f, 0.6392941f, 0.3597811f, 1};
    static constexpr Color kGradeBColor{0.754717f, 0.754717f, 0.754717f, 1};
    static constexpr Color kGradeCColor{0.6132076f, 0.4082671f, 0.2458615f, 1};
    static constexpr Color kNoGradeColor{0, 0, 0, 0};
    // The stage select's three thirds: levels 1-10, 11-20, 21-30.
    static constexpr float kScrollThirds[3] = {0, -744.8199f, -1477.753f};
    static constexpr float kPlayLogLineHeight = 19;

    // Scene settings, and the state kept beside them.
    ComponentRef<Text> testText;
    ObjectRef imageTextNormal;
    ObjectRef imageTextHard;
    ObjectRef imageTextEasy;
    ObjectRef panelLoadingCloud;
    ObjectRef panelSavingDataToCloudIsDone;
    ObjectRef panelLoadingDataFromCloudIsDone;
    ObjectRef panelSavingDataToCloudIsFailed;
    ObjectRef panelLoadingDataFromCloudIsFailed;
    ObjectRef panelCautionBeforeRestore;
    ObjectRef panelCautionBeforeBackUp;
    bool isWorkingWithCloud = false;
    ComponentRef<Text> globalRankingGPGSTextOnSurvivalModePanel;
    ComponentRef<Text> globalRankingSuffix;
    ComponentRef<AdMobManager> adMobManager;
    std::vector<ObjectRef> listOfTextGrades;            // by level number; 0 holds none
    std::vector<ObjectRef> listOfLevelEntranceButtons;  // likewise
    ObjectRef panelLoadingBasicLevel;
    ObjectRef panelQuitRequestingRatingApp;
    bool onPanelQuitRequestingRatingApp = false;
    ObjectRef panelQuit;
    bool onPanelQuit = false;
    ObjectRef panelResetData;
    bool onPanelResetData = false;
    ObjectRef panelPlayLogs;
    bool onPanelPlayLogs = false;
    ComponentRef<UiRect> contentOfPanelPlayLogs;
    ComponentRef<Text> textPlayLogsReference;
    ObjectRef panelRejectEnteringSurvivalMode;
    bool onPanelRejectEnteringSurvivalMode = false;
    ComponentRef<Image> basicLevelFrontBlackForFadeOut;
    ComponentRef<Text> textBestScoreOfSurvivalMode;
    ComponentRef<Text> textBestScoreOfSurvivalMode2;
    ObjectRef contentOfScrollViewInLevelSelectScene;
    bool alreadySetPosX = false;
    int32_t theNumberOfStages = 30;
    // The cards of levels skipped with a rewarded ad carry a mark; indexed like the grades.
    std::vector<ObjectRef> listOfSkippedMarks;
    // Shown only when the configuration enables the debug controls.
    ObjectRef debugControls;
    // The restore's done panel says what came back and what it replaced.
    ComponentRef<Text> textRestoreSummary;
    ComponentRef<Button> btUndoRestore;
    // The options page's switch of the best clear's ghost: ON or OFF.
    ComponentRef<Text> textGhostSwitch;

    // Scene changes, panels and quitting.
    void BtGoToStageSelectScene();
    void BtGoToOptionScene();
    void BtGoToTitleScreenScene();
    void BtOnOffPanelQuitRequestingRatingApp();
    void BtOnOffPanelQuit();
    void BtGoToPlayStoreWebPage();
    void BtQuitApplication();
    void BtOnoffPanelResetData();
    void BtOnOffPanelPlayLogs();
    void ChangeDifficulty();
    void BtKillAllSettings();
    void BtToggleGhost();

    // Debug operations.
    void BtGoToPrototype1();
    void BtCheatAboutLevel27IsClear();
    void BtOpenAllLevels();

    // Survival entry.
    void BtEnterSurvivalMode();
    void OnOffPanelRejectEnteringSurvivalMode();
    Sequence LoadAsyncSurvivalModeScene(float timeToWait);

    // Sign-in, ranking and achievements.
    void LogInGPGS();
    void LogOutGPGS();
    void LogInWithAnotherGoogleAccount();
    void ShowLeaderBoardGlobalRanking();
    void SubmitBestSurvivalModeScore();
    void OpenAchievementUI();
    void LoadAndShowUserRankOfGlobalRankingLeaderBoardOnSurvivalModePanel();

    // Cloud backup and restore, and the undo of a restore.
    void OpenPanelCautionBeforeBackUp();
    void ClosePanelCautionBeforeBackUp();
    void PlayGameCloudDataSave();
    void OpenPanelCautionBeforeRestore();
    void ClosePanelCautionBeforeRestore();
    void PlayGameCloudDataLoad();
    void ClosePanelSavingDataToCloudIsDone();
    void ClosePanelSavingDataToCloudIsFailed();
    void ClosePanelLoadingDataToCloudIsDone();
    void ClosePanelLoadingDataToCloudIsFailed();
    void BtUndoRestore();

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void VisitFields(FieldVisitor& visitor) override;
    void DeclareMethods(MethodList& methods) override;

private:
    bool OnScene(const char* sceneName) const;
    void ShowPlayLogsInStartInPage_Options();
    void ShowDifficultyImages();
    void ShowGradesAndOpenLevels();
    void ShowBestScoreOfSurvivalMode();
    void SetPosXInStageSelectScene();
    void ShowUndoRestore();
    void ShowGhostSwitch();
    void BackKeyToWhatToDo();
    void BackKeyToGoBackToTitleScreenWhereStageSelectSceneInUpdate();
    void SetEntranceUsable(int32_t level, bool usable);

    // The chains' steps, as the service answers arrive.
    void BackUpTheRest(const std::string& playLogs);
    void RestoreFromBestScore(const std::string& record, bool succeeded,
                              const std::string& bestScore);
    void RestorePlayLogs(bool succeeded, const std::string& playLogs);
    void RestoreTheNumberOfPlayLogs(bool succeeded, const std::string& count);
    void EndCloudWork(const ObjectRef& outcomePanel);
    void ShowRestoreSummary();
    void OnRankPage(bool topScores, const LeaderboardPage& page, int64_t valueToBeSetAsRankText);

    // Service answers may arrive after the scene has gone; they check this first.
    template <class... Args, class Handle>
    std::function<void(Args...)> WhileAlive(Handle handle);
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);

    // What the restore under way has brought back, for its summary.
    ProgressValues replacedByRestore_;
    ProgressValues restored_;
};

}  // namespace deflect
