#pragma once
// The front-end controller: one on each of the title, the stage select and the options page,
// holding the scene's settings and the operations its buttons are bound to. The work stands
// behind it: one part per screen (picked by the scene), the sign-in and ranking, and the cloud
// backup and restore.

#include <cstdint>
#include <vector>

#include "content/levels.h"
#include "game/front_end/cloud_backup_flow.h"
#include "game/front_end/options_page.h"
#include "game/front_end/sign_in_and_ranking.h"
#include "game/front_end/stage_select.h"
#include "game/front_end/title_screen.h"
#include "game/services/ad_mob_manager.h"
#include "platform/engine/component.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"

namespace deflect {

class UINotStage final : public Component {
    DEFLECT_COMPONENT(UINotStage)
public:
    // The stage select's three thirds: levels 1-10, 11-20, 21-30.
    static constexpr float kScrollThirds[3] = {0, -744.8199f, -1477.753f};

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
    int32_t theNumberOfStages = content::kNumberOfStages;
    // The cards of levels skipped with a rewarded ad carry a mark; indexed like the grades.
    std::vector<ObjectRef> listOfSkippedMarks;
    // Shown only when the configuration enables the debug controls.
    ObjectRef debugControls;
    // The restore's done panel says what came back and what it replaced.
    ComponentRef<Text> textRestoreSummary;
    ComponentRef<Button> btUndoRestore;
    // The options page's switch of the best clear's ghost: ON or OFF.
    ComponentRef<Text> textGhostSwitch;

    // Scene changes, panels, the difficulty and quitting.
    void BtGoToStageSelectScene();
    void BtGoToOptionScene();
    void BtGoToTitleScreenScene();
    void BtOnOffPanelQuitRequestingRatingApp() { title_.BtOnOffPanelQuitRequestingRatingApp(); }
    void BtOnOffPanelQuit() { title_.BtOnOffPanelQuit(); }
    void BtGoToPlayStoreWebPage() { title_.BtGoToPlayStoreWebPage(); }
    void BtQuitApplication() { title_.BtQuitApplication(); }
    void BtOnoffPanelResetData() { options_.BtOnoffPanelResetData(); }
    void BtOnOffPanelPlayLogs() { options_.BtOnOffPanelPlayLogs(); }
    void ChangeDifficulty();
    void BtKillAllSettings() { options_.BtKillAllSettings(); }
    void BtToggleGhost() { options_.BtToggleGhost(); }

    // Debug operations.
    void BtGoToPrototype1() { options_.BtGoToPrototype1(); }
    void BtCheatAboutLevel27IsClear() { options_.BtCheatAboutLevel27IsClear(); }
    void BtOpenAllLevels() { stageSelect_.BtOpenAllLevels(); }

    // Survival entry.
    void BtEnterSurvivalMode() { stageSelect_.BtEnterSurvivalMode(); }
    void OnOffPanelRejectEnteringSurvivalMode() {
        stageSelect_.OnOffPanelRejectEnteringSurvivalMode();
    }

    // Sign-in, ranking and achievements.
    void LogInGPGS() { signIn_.LogInGPGS(); }
    void LogOutGPGS() { signIn_.LogOutGPGS(); }
    void LogInWithAnotherGoogleAccount() { signIn_.LogInWithAnotherGoogleAccount(); }
    void ShowLeaderBoardGlobalRanking() { signIn_.ShowLeaderBoardGlobalRanking(); }
    void SubmitBestSurvivalModeScore() { signIn_.SubmitBestSurvivalModeScore(); }
    void OpenAchievementUI() { signIn_.OpenAchievementUI(); }
    void LoadAndShowUserRankOfGlobalRankingLeaderBoardOnSurvivalModePanel() {
        signIn_.LoadAndShowUserRankOfGlobalRankingLeaderBoardOnSurvivalModePanel();
    }

    // Cloud backup and restore, and the undo of a restore.
    void OpenPanelCautionBeforeBackUp() { cloud_.OpenPanelCautionBeforeBackUp(); }
    void ClosePanelCautionBeforeBackUp() { cloud_.ClosePanelCautionBeforeBackUp(); }
    void PlayGameCloudDataSave() { cloud_.PlayGameCloudDataSave(); }
    void OpenPanelCautionBeforeRestore() { cloud_.OpenPanelCautionBeforeRestore(); }
    void ClosePanelCautionBeforeRestore() { cloud_.ClosePanelCautionBeforeRestore(); }
    void PlayGameCloudDataLoad() { cloud_.PlayGameCloudDataLoad(); }
    void ClosePanelSavingDataToCloudIsDone() { cloud_.ClosePanelSavingDataToCloudIsDone(); }
    void ClosePanelSavingDataToCloudIsFailed() { cloud_.ClosePanelSavingDataToCloudIsFailed(); }
    void ClosePanelLoadingDataToCloudIsDone() { cloud_.ClosePanelLoadingDataToCloudIsDone(); }
    void ClosePanelLoadingDataToCloudIsFailed() { cloud_.ClosePanelLoadingDataToCloudIsFailed(); }
    void BtUndoRestore() { cloud_.BtUndoRestore(); }

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void VisitFields(FieldVisitor& visitor) override;
    void DeclareMethods(MethodList& methods) override;

    // The parts, for one another: the data reset ends the cloud's work, the options page shows
    // the undo.
    CloudBackupFlow& cloud() { return cloud_; }

private:
    TitleScreen title_{*this};
    StageSelect stageSelect_{*this};
    OptionsPage options_{*this};
    SignInAndRanking signIn_{*this};
    CloudBackupFlow cloud_{*this};
    // The part of the active scene; none on a scene that is no front-end screen.
    FrontEndScreen* screen_ = nullptr;
};

}  // namespace deflect
