/*
 * Sets up a front-end scene and routes its events to the part that does the work. OnCreate
 * prepares the settings, the time scale and the flags, then picks screen_ by the active scene's
 * name; OnFirstFrame and OnFrame depend on that choice and pass the screen by when there is none.
 * Button presses come in through the names in DeclareMethods and mostly go straight to a part,
 * which works on the fields of this component through its back reference.
 */
#include "game/front_end/ui_not_stage.h"

#include <array>
#include <string_view>

#include "content/scenes.h"
#include "game/front_end/panels.h"
#include "game/level_screen/difficulty.h"
#include "game/rules/settings_keys.h"
#include "game/services/telemetry.h"
#include "platform/engine/engine.h"
#include "platform/settings/settings_store.h"

namespace deflect {
namespace {
// Must stay equal to Difficulty::Easy, because the number stored here is read back through that
// enum.
constexpr int32_t kEasy = 2;
constexpr int32_t kPhoneFrameRate = 60;
}  // namespace

// References and values set in the scene go in as Setting; the flags that change while the screen
// runs go in as State, and so does adMobManager, although it is a reference. screen_ is not
// visited, since OnCreate works it out from the scene name.
void UINotStage::VisitFields(FieldVisitor& visitor) {
    visitor.Setting("testText", testText);
    visitor.Setting("imageTextNormal", imageTextNormal);
    visitor.Setting("imageTextHard", imageTextHard);
    visitor.Setting("imageTextEasy", imageTextEasy);
    visitor.Setting("panelLoadingCloud", panelLoadingCloud);
    visitor.Setting("panelSavingDataToCloudIsDone", panelSavingDataToCloudIsDone);
    visitor.Setting("panelLoadingDataFromCloudIsDone", panelLoadingDataFromCloudIsDone);
    visitor.Setting("panelSavingDataToCloudIsFailed", panelSavingDataToCloudIsFailed);
    visitor.Setting("panelLoadingDataFromCloudIsFailed", panelLoadingDataFromCloudIsFailed);
    visitor.Setting("panelCautionBeforeRestore", panelCautionBeforeRestore);
    visitor.Setting("panelCautionBeforeBackUp", panelCautionBeforeBackUp);
    visitor.State("isWorkingWithCloud", isWorkingWithCloud);
    visitor.Setting("globalRankingGPGSTextOnSurvivalModePanel",
                    globalRankingGPGSTextOnSurvivalModePanel);
    visitor.Setting("globalRankingSuffix", globalRankingSuffix);
    visitor.State("adMobManager", adMobManager);
    visitor.Setting("listOfTextGrades", listOfTextGrades);
    visitor.Setting("listOfLevelEntranceButtons", listOfLevelEntranceButtons);
    visitor.Setting("panelLoadingBasicLevel", panelLoadingBasicLevel);
    visitor.Setting("panelQuitRequestingRatingApp", panelQuitRequestingRatingApp);
    visitor.State("onPanelQuitRequestingRatingApp", onPanelQuitRequestingRatingApp);
    visitor.Setting("panelQuit", panelQuit);
    visitor.State("onPanelQuit", onPanelQuit);
    visitor.Setting("panelResetData", panelResetData);
    visitor.State("onPanelResetData", onPanelResetData);
    visitor.Setting("panelPlayLogs", panelPlayLogs);
    visitor.State("onPanelPlayLogs", onPanelPlayLogs);
    visitor.Setting("contentOfPanelPlayLogs", contentOfPanelPlayLogs);
    visitor.Setting("textPlayLogsReference", textPlayLogsReference);
    visitor.Setting("panelRejectEnteringSurvivalMode", panelRejectEnteringSurvivalMode);
    visitor.State("onPanelRejectEnteringSurvivalMode", onPanelRejectEnteringSurvivalMode);
    visitor.Setting("basicLevelFrontBlackForFadeOut", basicLevelFrontBlackForFadeOut);
    visitor.Setting("textBestScoreOfSurvivalMode", textBestScoreOfSurvivalMode);
    visitor.Setting("textBestScoreOfSurvivalMode2", textBestScoreOfSurvivalMode2);
    visitor.Setting("contentOfScrollViewInLevelSelectScene", contentOfScrollViewInLevelSelectScene);
    visitor.State("alreadySetPosX", alreadySetPosX);
    visitor.Setting("theNumberOfStages", theNumberOfStages);
    visitor.Setting("listOfSkippedMarks", listOfSkippedMarks);
    visitor.Setting("debugControls", debugControls);
    visitor.Setting("textRestoreSummary", textRestoreSummary);
    visitor.Setting("btUndoRestore", btUndoRestore);
    visitor.Setting("textGhostSwitch", textGhostSwitch);
}

// Each string is a separate key beside the C++ name, so renaming a method leaves its string, and
// whatever is bound to it, unchanged. The lambdas capture this and may be called only while the
// component lives.
void UINotStage::DeclareMethods(MethodList& methods) {
    methods.Add("BtGoToStageSelectScene", [this] { BtGoToStageSelectScene(); });
    methods.Add("BtGoToOptionScene", [this] { BtGoToOptionScene(); });
    methods.Add("BtGoToTitleScreenScene", [this] { BtGoToTitleScreenScene(); });
    methods.Add("BtOnOffPanelQuitRequestingRatingApp",
                [this] { BtOnOffPanelQuitRequestingRatingApp(); });
    methods.Add("BtOnOffPanelQuit", [this] { BtOnOffPanelQuit(); });
    methods.Add("BtGoToPlayStoreWebPage", [this] { BtGoToPlayStoreWebPage(); });
    methods.Add("BtQuitApplication", [this] { BtQuitApplication(); });
    methods.Add("BtOnoffPanelResetData", [this] { BtOnoffPanelResetData(); });
    methods.Add("BtOnOffPanelPlayLogs", [this] { BtOnOffPanelPlayLogs(); });
    methods.Add("ChangeDifficulty", [this] { ChangeDifficulty(); });
    methods.Add("BtKillAllSettings", [this] { BtKillAllSettings(); });
    methods.Add("BtToggleGhost", [this] { BtToggleGhost(); });
    methods.Add("BtGoToPrototype1", [this] { BtGoToPrototype1(); });
    methods.Add("BtCheatAboutLevel27IsClear", [this] { BtCheatAboutLevel27IsClear(); });
    methods.Add("BtOpenAllLevels", [this] { BtOpenAllLevels(); });
    methods.Add("BtEnterSurvivalMode", [this] { BtEnterSurvivalMode(); });
    methods.Add("OnOffPanelRejectEnteringSurvivalMode",
                [this] { OnOffPanelRejectEnteringSurvivalMode(); });
    methods.Add("LogInGPGS", [this] { LogInGPGS(); });
    methods.Add("LogOutGPGS", [this] { LogOutGPGS(); });
    methods.Add("LogInWithAnotherGoogleAccount", [this] { LogInWithAnotherGoogleAccount(); });
    methods.Add("ShowLeaderBoardGlobalRanking", [this] { ShowLeaderBoardGlobalRanking(); });
    methods.Add("SubmitBestSurvivalModeScore", [this] { SubmitBestSurvivalModeScore(); });
    methods.Add("OpenAchievementUI", [this] { OpenAchievementUI(); });
    methods.Add("LoadAndShowUserRankOfGlobalRankingLeaderBoardOnSurvivalModePanel",
                [this] { LoadAndShowUserRankOfGlobalRankingLeaderBoardOnSurvivalModePanel(); });
    methods.Add("OpenPanelCautionBeforeBackUp", [this] { OpenPanelCautionBeforeBackUp(); });
    methods.Add("ClosePanelCautionBeforeBackUp", [this] { ClosePanelCautionBeforeBackUp(); });
    methods.Add("PlayGameCloudDataSave", [this] { PlayGameCloudDataSave(); });
    methods.Add("OpenPanelCautionBeforeRestore", [this] { OpenPanelCautionBeforeRestore(); });
    methods.Add("ClosePanelCautionBeforeRestore", [this] { ClosePanelCautionBeforeRestore(); });
    methods.Add("PlayGameCloudDataLoad", [this] { PlayGameCloudDataLoad(); });
    methods.Add("ClosePanelSavingDataToCloudIsDone",
                [this] { ClosePanelSavingDataToCloudIsDone(); });
    methods.Add("ClosePanelSavingDataToCloudIsFailed",
                [this] { ClosePanelSavingDataToCloudIsFailed(); });
    // These two names say "ToCloud" where the panel fields say "FromCloud", so a search for one
    // spelling misses the other.
    methods.Add("ClosePanelLoadingDataToCloudIsDone",
                [this] { ClosePanelLoadingDataToCloudIsDone(); });
    methods.Add("ClosePanelLoadingDataToCloudIsFailed",
                [this] { ClosePanelLoadingDataToCloudIsFailed(); });
    methods.Add("BtUndoRestore", [this] { BtUndoRestore(); });
}

// --- set-up and every frame ------------------------------------------------------------------

void UINotStage::OnCreate() {
    SettingsStore& settings = engine().settings();
    // Only a missing key is filled, so the player's own choice survives each visit to a front-end
    // scene. Without this line a first run would count as Normal, the value that an absent key
    // stands for.
    if (!settings.HasKey(keys::kDifficulty)) settings.SetInt(keys::kDifficulty, kEasy);
    // The scale is global and a level runs at the speed of its difficulty, so the front end puts
    // it back to normal speed.
    engine().time().timeScale = 1;
    if (engine().app().PicksFrameRate()) engine().app().targetFrameRate = kPhoneFrameRate;
    // A panel's flag is toggled together with its object, so the flags start from the closed
    // state.
    onPanelQuitRequestingRatingApp = onPanelQuit = onPanelResetData = onPanelPlayLogs = false;
    onPanelRejectEnteringSurvivalMode = isWorkingWithCloud = false;
    // This governs only whether the debug buttons are visible; their methods are declared either
    // way.
    Show(debugControls, engine().config().debug.controls);
    const std::array<std::pair<std::string_view, FrontEndScreen*>, 3> screens = {{
        {scenes::kTitleScreenScene, &title_},
        {scenes::kStageSelectScene, &stageSelect_},
        {scenes::kOptionsScene, &options_},
    }};
    // A scene that matches no row leaves screen_ null; OnFirstFrame then runs the sign-in alone,
    // and OnFrame ignores the back key.
    for (const auto& [scene, screen] : screens)
        if (engine().ActiveScene().name == scene) screen_ = screen;
}

void UINotStage::OnFirstFrame() {
    // Sign-in runs on whichever scene holds this component, and before the screen, so the screen
    // starts with the sign-in's first step already done.
    signIn_.OnFirstFrame();
    if (screen_) screen_->OnFirstFrame();
}

// The key's held state, so the action repeats in every frame it stays down.
void UINotStage::OnFrame() {
    // What the key does is the screen's own choice: the title, for one, toggles its rating panel.
    if (screen_ && engine().input().BackKeyHeld()) screen_->OnBackKey();
}

// --- scene changes and the difficulty ----------------------------------------------------------

void UINotStage::BtGoToStageSelectScene() {
    // screen_ needs no change here or in the next two methods: the scene being loaded has its own
    // controller, which picks its screen in OnCreate.
    engine().LoadScene(scenes::kStageSelectScene);
}

void UINotStage::BtGoToOptionScene() {
    engine().LoadScene(scenes::kOptionsScene);
}

void UINotStage::BtGoToTitleScreenScene() {
    engine().LoadScene(scenes::kTitleScreenScene);
}

void UINotStage::ChangeDifficulty() {
    StartSequence(SendToSpreadSheet(engine(), "1", TelemetryEvent::DifficultyChange));
    // The braces fill DifficultyImages by position, so the order must stay normal, hard, easy.
    // From a stored 2 (Easy) the press shows the normal caption and stores 0.
    CycleStoredDifficulty(engine().settings(), {imageTextNormal, imageTextHard, imageTextEasy});
}

}  // namespace deflect
