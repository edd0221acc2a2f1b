#include "game/front_end/ui_not_stage.h"

#include <cmath>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "game/front_end/global_rank.h"
#include "game/front_end/restore_summary.h"
#include "game/front_end/restored_number.h"
#include "game/front_end/skipped_level_entrances.h"
#include "game/front_end/stage_select_grades.h"
#include "game/level_screen/difficulty.h"
#include "game/rules/ghost_files.h"
#include "game/rules/number_text.h"
#include "game/rules/settings_keys.h"
#include "game/services/gpgs_binder.h"
#include "game/services/gpgs_ids.h"
#include "game/services/telemetry.h"
#include "platform/culture/culture.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/settings/settings_store.h"

namespace deflect {

namespace {
constexpr const char* kInitialScene = "InitialScene";
constexpr const char* kTitleScreenScene = "TitleScreenScene";
constexpr const char* kStageSelectScene = "StageSelectScene";
constexpr const char* kOptionsScene = "Page_Options";
constexpr const char* kSurvivalModeScene = "SurvivalMode_0";
constexpr int32_t kEasy = 2;
constexpr int32_t kAndroidFrameRate = 60;
constexpr float kSurvivalEntryWait = 0.6f;
// Left of this the stage select shows its last third.
constexpr float kLastThirdFrom = -700.753f;
constexpr int32_t kLastThird = 2;
constexpr float kFadeStep = 0.02f;
constexpr double kFadeTick = 0.01;

void Show(const ObjectRef& object, bool shown) {
    if (object) object->SetActive(shown);
}

// A panel toggle: shows the panel while its flag is false, hides it otherwise, then flips it.
void Toggle(const ObjectRef& panel, bool& flag) {
    Show(panel, !flag);
    flag = !flag;
}

void SetText(const ComponentRef<Text>& text, std::string value) {
    if (text) text->text = std::move(value);
}

Color GradeColor(std::string_view grade) {
    if (grade == "A") return UINotStage::kGradeAColor;
    if (grade == "B") return UINotStage::kGradeBColor;
    if (grade == "C") return UINotStage::kGradeCColor;
    return UINotStage::kNoGradeColor;
}

Text* TextAt(const std::vector<ObjectRef>& list, int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= list.size() || !list[index]) return nullptr;
    return list[index]->GetComponent<Text>();
}
}  // namespace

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
    methods.Add("ClosePanelLoadingDataToCloudIsDone",
                [this] { ClosePanelLoadingDataToCloudIsDone(); });
    methods.Add("ClosePanelLoadingDataToCloudIsFailed",
                [this] { ClosePanelLoadingDataToCloudIsFailed(); });
    methods.Add("BtUndoRestore", [this] { BtUndoRestore(); });
}

template <class... Args, class Handle>
std::function<void(Args...)> UINotStage::WhileAlive(Handle handle) {
    return [alive = std::weak_ptr<int>(alive_), handle = std::move(handle)](Args... args) {
        if (!alive.expired()) handle(std::move(args)...);
    };
}

bool UINotStage::OnScene(const char* sceneName) const {
    return engine().ActiveScene().name == sceneName;
}

// --- set-up and every frame ------------------------------------------------------------------

void UINotStage::OnCreate() {
    SettingsStore& settings = engine().settings();
    if (!settings.HasKey(keys::kDifficulty)) settings.SetInt(keys::kDifficulty, kEasy);
    engine().time().timeScale = 1;
    if (engine().app().PicksFrameRate()) engine().app().targetFrameRate = kAndroidFrameRate;
    onPanelQuitRequestingRatingApp = onPanelQuit = onPanelResetData = onPanelPlayLogs = false;
    onPanelRejectEnteringSurvivalMode = isWorkingWithCloud = false;
    Show(debugControls, engine().config().debug.controls);
}

void UINotStage::OnFirstFrame() {
    if (!GPGSBinder::Of(engine()).CurrentUser().authenticated) LogInGPGS();
    if (OnScene(kOptionsScene)) {
        ShowPlayLogsInStartInPage_Options();
        // The options page has a difficulty button too, so its caption is shown here as well.
        ShowDifficultyImages();
        ShowUndoRestore();
        ShowGhostSwitch();
    }
    if (OnScene(kStageSelectScene)) {
        ShowDifficultyImages();
        ShowGradesAndOpenLevels();
        ShowBestScoreOfSurvivalMode();
    }
    SetPosXInStageSelectScene();
}

void UINotStage::OnFrame() {
    BackKeyToWhatToDo();
}

void UINotStage::ShowPlayLogsInStartInPage_Options() {
    SettingsStore& settings = engine().settings();
    if (!settings.HasKey(keys::kPlayLogs)) {
        SetText(textPlayLogsReference, "No Play Logs.");
        return;
    }
    SetText(textPlayLogsReference, settings.GetString(keys::kPlayLogs));
    // The content keeps its width and grows down, one line's height a log line and one more.
    if (contentOfPanelPlayLogs)
        contentOfPanelPlayLogs->size.y =
            kPlayLogLineHeight *
            static_cast<float>(settings.GetInt(keys::kTheNumberOfPlayLogs) + 1);
}

void UINotStage::ShowDifficultyImages() {
    deflect::ShowDifficultyImages(engine().settings().GetInt(keys::kDifficulty),
                                  {imageTextNormal, imageTextHard, imageTextEasy});
}

void UINotStage::SetEntranceUsable(int32_t level, bool usable) {
    if (level < 1 || static_cast<size_t>(level) >= listOfLevelEntranceButtons.size()) return;
    const ObjectRef& entrance = listOfLevelEntranceButtons[static_cast<size_t>(level)];
    if (Button* button = entrance ? entrance->GetComponent<Button>() : nullptr)
        button->interactable = usable;
}

void UINotStage::ShowGradesAndOpenLevels() {
    SettingsStore& settings = engine().settings();
    const int32_t n = theNumberOfStages;
    const bool recorded = settings.HasKey(keys::kSaveData);
    const std::vector<std::string> grades =
        StageSelectGrades(recorded ? settings.GetString(keys::kSaveData) : "", n);
    for (int32_t level = 1; level <= n; ++level) {
        const std::string& grade = grades[static_cast<size_t>(level)];
        if (Text* text = TextAt(listOfTextGrades, level)) {
            // Without a record the texts keep what the scene wrote; they only turn invisible.
            if (recorded) text->text = grade;
            text->color = GradeColor(recorded ? grade : "");
        }
        if (level != n) SetEntranceUsable(level + 1, recorded && OpensNextLevel(grade));
    }
    if (!settings.HasKey(keys::kSkippedLevels)) return;
    const std::string skipped = settings.GetString(keys::kSkippedLevels);
    for (int32_t entrance : EntrancesOpenedBySkips(skipped, n)) SetEntranceUsable(entrance, true);
    for (int32_t level : SkippedLevelNumbers(skipped, n))
        if (level < static_cast<int32_t>(listOfSkippedMarks.size()))
            Show(listOfSkippedMarks[static_cast<size_t>(level)],
                 !OpensNextLevel(grades[static_cast<size_t>(level)]));
}

void UINotStage::ShowBestScoreOfSurvivalMode() {
    SettingsStore& settings = engine().settings();
    const int64_t best = settings.GetInt(keys::kBestSurvivalModeScore);
    // The grouped form writes nothing for 0.
    const std::string text = settings.HasKey(keys::kBestSurvivalModeScore) && best != 0
                                 ? GroupedWholeText(best, CultureNamed(engine().config().culture))
                                 : std::string("0");
    SetText(textBestScoreOfSurvivalMode, text);
    SetText(textBestScoreOfSurvivalMode2, text);
}

void UINotStage::SetPosXInStageSelectScene() {
    if (alreadySetPosX || !OnScene(kStageSelectScene)) return;
    const int32_t third = engine().settings().GetInt(keys::kStageSelectInitialPosX);
    const float x = third >= 0 && third < 3 ? kScrollThirds[third] : 0;
    if (contentOfScrollViewInLevelSelectScene)
        contentOfScrollViewInLevelSelectScene->SetLocalPosition({x, 0, 0});
    alreadySetPosX = true;
}

// The key's held state, so the action repeats in every frame it stays down.
void UINotStage::BackKeyToWhatToDo() {
    if (!engine().input().BackKeyHeld()) return;
    if (OnScene(kTitleScreenScene)) {
        BtOnOffPanelQuitRequestingRatingApp();
    } else if (OnScene(kStageSelectScene)) {
        if (!onPanelRejectEnteringSurvivalMode)
            BackKeyToGoBackToTitleScreenWhereStageSelectSceneInUpdate();
    } else if (OnScene(kOptionsScene)) {
        if (!onPanelPlayLogs && !onPanelResetData && !isWorkingWithCloud) BtGoToTitleScreenScene();
    }
}

void UINotStage::BackKeyToGoBackToTitleScreenWhereStageSelectSceneInUpdate() {
    engine().LoadScene(kTitleScreenScene);
}

// --- scene changes, panels, the difficulty and quitting -------------------------------------

void UINotStage::BtGoToStageSelectScene() {
    engine().LoadScene(kStageSelectScene);
}

void UINotStage::BtGoToOptionScene() {
    engine().LoadScene(kOptionsScene);
}

void UINotStage::BtGoToTitleScreenScene() {
    engine().LoadScene(kTitleScreenScene);
}

void UINotStage::BtOnOffPanelQuitRequestingRatingApp() {
    Toggle(panelQuitRequestingRatingApp, onPanelQuitRequestingRatingApp);
}

void UINotStage::BtOnOffPanelQuit() {
    Toggle(panelQuit, onPanelQuit);
}

void UINotStage::BtGoToPlayStoreWebPage() {
    const std::string& page = engine().config().store.page;
    if (page.empty()) {
        Log::Write("no store page is configured ([store] page)");
        return;
    }
    engine().app().OpenAddress(page);
}

void UINotStage::BtQuitApplication() {
    engine().app().Quit();
}

void UINotStage::BtOnoffPanelResetData() {
    Toggle(panelResetData, onPanelResetData);
}

void UINotStage::BtOnOffPanelPlayLogs() {
    Toggle(panelPlayLogs, onPanelPlayLogs);
}

void UINotStage::ChangeDifficulty() {
    StartSequence(SendToSpreadSheet(engine(), "1", 12));
    CycleStoredDifficulty(engine().settings(), {imageTextNormal, imageTextHard, imageTextEasy});
}

void UINotStage::BtToggleGhost() {
    SettingsStore& settings = engine().settings();
    settings.SetBool(keys::kShowGhost, !settings.GetBool(keys::kShowGhost, true));
    ShowGhostSwitch();
}

void UINotStage::ShowGhostSwitch() {
    SetText(textGhostSwitch, engine().settings().GetBool(keys::kShowGhost, true) ? "ON" : "OFF");
}

void UINotStage::BtKillAllSettings() {
    engine().settings().DeleteAll();
    // The ghosts of best clears are part of what was played.
    ForgetGhosts(engine().dataDir());
    LogOutGPGS();
    if (GameObject* ads = engine().Find(AdMobManager::kObjectName)) engine().Destroy(*ads);
    engine().LoadScene(kInitialScene);
}

// --- debug operations, only with the configuration's debug controls ------------------------

void UINotStage::BtGoToPrototype1() {
    if (engine().config().debug.controls) engine().LoadScene("Prototype1");
}

void UINotStage::BtCheatAboutLevel27IsClear() {
    if (!engine().config().debug.controls) return;
    engine().settings().SetString(
        keys::kSaveData,
        "SaveData_1:A_2:A_3:B_4:A_5:A_6:B_7:A_8:A_9:A_10:A_11:A_12:F_13:F_14:F_15:F_16:F_17:F_18:"
        "F_19:F_20:F_21:F_22:F_23:F_24:F_25:F_26:F_27:B_28:F_29:F_30:F");
}

void UINotStage::BtOpenAllLevels() {
    if (!engine().config().debug.controls) return;
    for (int32_t level = 1; level <= theNumberOfStages; ++level) {
        GameObject* entrance = engine().Find(fmt::format("BtGoTo:Level_{}", level));
        if (Button* button = entrance ? entrance->GetComponent<Button>() : nullptr)
            button->interactable = true;
    }
}

// --- survival entry --------------------------------------------------------------------------

void UINotStage::BtEnterSurvivalMode() {
    SettingsStore& settings = engine().settings();
    if (!settings.HasKey(keys::kSaveData)) {
        OnOffPanelRejectEnteringSurvivalMode();
        return;
    }
    const float x = contentOfScrollViewInLevelSelectScene
                        ? contentOfScrollViewInLevelSelectScene->LocalPosition().x
                        : NAN;
    settings.SetInt(keys::kStageSelectInitialPosX, x < kLastThirdFrom ? kLastThird : 0);
    StartSequence(LoadAsyncSurvivalModeScene(kSurvivalEntryWait));
}

void UINotStage::OnOffPanelRejectEnteringSurvivalMode() {
    Toggle(panelRejectEnteringSurvivalMode, onPanelRejectEnteringSurvivalMode);
}

// Real-time waits; the survival scene shows only once the screen is black.
Sequence UINotStage::LoadAsyncSurvivalModeScene(float timeToWait) {
    Show(panelLoadingBasicLevel, true);
    const std::shared_ptr<SceneLoad> load = engine().LoadSceneInBackground(kSurvivalModeScene);
    load->allowSceneActivation = false;
    co_await WaitRealtime(timeToWait);
    engine().app().ReleaseUnusedAssets();
    AdMobManager::ShowInterstitialAd(engine(), adMobManager.component);
    co_await WaitRealtime(timeToWait);
    if (basicLevelFrontBlackForFadeOut) {
        Color& black = basicLevelFrontBlackForFadeOut->color;
        while (black.a < 1) {
            black.a += kFadeStep;
            co_await WaitRealtime(kFadeTick);
        }
    }
    load->allowSceneActivation = true;
}

// --- sign-in, ranking and achievements -------------------------------------------------------
// Only on Android; elsewhere each writes its line and does nothing.

namespace {
// What each operation writes in place of its work off Android.
constexpr const char* kNotSigningIn =
    "안드로이드 플랫폼이 아니므로 GPGS에 로그인하는 코드를 실행하지 않았음.";
constexpr const char* kNotSigningOut =
    "안드로이드 플랫폼이 아니므로 GPGS에 로그아웃하는 코드를 실행하지 않았음.";
constexpr const char* kNotSigningInAgain =
    "안드로이드 플랫폼이 아니므로 GPGS에 다시 로그인하는 코드를 실행하지 않았음.";
constexpr const char* kNotShowingLeaderboard =
    "안드로이드 플랫폼이 아니므로 GPGS의 Global Ranking 리더보드를 보여주는 코드를 실행하지 "
    "않았음.";
constexpr const char* kNotShowingRank =
    "안드로이드 플랫폼이 아니므로 GPGS의 Global Ranking 순위를 보여주는 코드를 실행하지 않았음.";
constexpr const char* kNotShowingAchievements =
    "안드로이드 플랫폼이 아니므로, 업적 UI를 열지 않았다.";
constexpr const char* kNotOpeningBackUp =
    "안드로이드 플랫폼이 아니므로, 데이터 백업 창을 열지 않음.";
constexpr const char* kNotClosingBackUp =
    "안드로이드 플랫폼이 아니므로, 데이터 백업 창을 닫지 않음.";
constexpr const char* kNotOpeningRestore = "안드로이드 플랫폼이 아니므로, Restore 창을 열지 않음.";
constexpr const char* kNotBackingUp =
    "안드로이드 플랫폼이 아니므로 클라우드 데이터 저장을 하지 않았다.";
constexpr const char* kNotRestoring =
    "안드로이드 플랫폼이 아니므로 클라우드 데이터 로드를 하지 않았다.";

// Whether the platform offers what the operation needs; off it, the operation says so instead.
bool OfferedElseSay(bool offered, std::string_view line) {
    if (!offered) Log::Write(line);
    return offered;
}

void ReportBestScore(Engine& engine) {
    SettingsStore& settings = engine.settings();
    const int32_t best = settings.HasKey(keys::kBestSurvivalModeScore)
                             ? settings.GetInt(keys::kBestSurvivalModeScore)
                             : 0;
    GPGSBinder::Of(engine).ReportLeaderboard(GPGSIds::Of(engine).leaderboard_global_ranking, best);
}

bool SignedIn(Engine& engine) {
    return engine.app().HasGameServices() && GPGSBinder::Of(engine).CurrentUser().authenticated;
}
}  // namespace

void UINotStage::LogInGPGS() {
    if (!OfferedElseSay(engine().app().HasGameServices(), kNotSigningIn)) return;
    GPGSBinder::Of(engine()).Login();
    // At once: the sign-in has not answered yet.
    ReportBestScore(engine());
}

void UINotStage::LogOutGPGS() {
    if (!OfferedElseSay(engine().app().HasGameServices(), kNotSigningOut)) return;
    GPGSBinder::Of(engine()).Logout();
}

void UINotStage::LogInWithAnotherGoogleAccount() {
    if (!OfferedElseSay(engine().app().HasGameServices(), kNotSigningInAgain)) return;
    GPGSBinder::Of(engine()).Logout();
    GPGSBinder::Of(engine()).Login();
    Log::Write("재로그인");
}

void UINotStage::ShowLeaderBoardGlobalRanking() {
    if (!OfferedElseSay(engine().app().HasGameServices(), kNotShowingLeaderboard)) return;
    GPGSBinder::Of(engine()).ShowTargetLeaderboardUI(
        GPGSIds::Of(engine()).leaderboard_global_ranking);
}

void UINotStage::SubmitBestSurvivalModeScore() {
    if (!SignedIn(engine())) return;
    Log::Write(engine().settings().HasKey(keys::kBestSurvivalModeScore) ? "키 있음" : "키 없음aa");
    ReportBestScore(engine());
}

void UINotStage::OpenAchievementUI() {
    if (!OfferedElseSay(engine().app().HasGameServices(), kNotShowingAchievements)) return;
    GPGSBinder::Of(engine()).ShowAchievementUI();
}

void UINotStage::LoadAndShowUserRankOfGlobalRankingLeaderBoardOnSurvivalModePanel() {
    if (!SignedIn(engine())) {
        Log::Write(kNotShowingRank);
        return;
    }
    GPGSBinder::Of(engine()).LoadCustomLeaderboardArray(
        GPGSIds::Of(engine()).leaderboard_global_ranking, 1, LeaderboardStart::PlayerCentered,
        LeaderboardSpan::Daily,
        WhileAlive<bool, LeaderboardPage>(
            [this](bool, LeaderboardPage page) { OnRankPage(false, page, 0); }));
}

// Each display works on its own values, so a second one started before the first ends runs
// beside it; the later answers write last.
void UINotStage::OnRankPage(bool topScores, const LeaderboardPage& page,
                            int64_t valueToBeSetAsRankText) {
    const RankStep step = topScores
                              ? AfterTopScoresPage(page, GPGSBinder::Of(engine()).CurrentUser().id,
                                                   valueToBeSetAsRankText)
                              : AfterPlayerCenteredPage(page);
    for (const std::string& line : step.log) Log::Write(line);
    if (step.testText) SetText(testText, *step.testText);
    if (step.rankText) SetText(globalRankingGPGSTextOnSurvivalModePanel, *step.rankText);
    if (step.suffix) SetText(globalRankingSuffix, *step.suffix);
    if (!step.askTopScores) return;
    GPGSBinder::Of(engine()).LoadCustomLeaderboardArray(
        GPGSIds::Of(engine()).leaderboard_global_ranking, 25, LeaderboardStart::TopScores,
        LeaderboardSpan::Daily,
        WhileAlive<bool, LeaderboardPage>(
            [this, rank = step.valueToBeSetAsRankText](bool, LeaderboardPage top) {
                OnRankPage(true, top, rank);
            }));
}

// --- cloud backup and restore ----------------------------------------------------------------
// Four saved games of text. The chains advance only from the service's answers; a dialog, from
// its confirmation to the closing of its outcome, keeps the back key away.

namespace {
constexpr const char* kCloudSaveData = "BasicLevelSaveData";
constexpr const char* kCloudBestScore = "BestSurvivalModeScore";
constexpr const char* kCloudPlayLogs = "PlayLogs";
constexpr const char* kCloudTheNumberOfPlayLogs = "TheNumberOfPlayLogs";
}  // namespace

void UINotStage::OpenPanelCautionBeforeBackUp() {
    if (!OfferedElseSay(engine().app().HasCloudSaves(), kNotOpeningBackUp)) return;
    isWorkingWithCloud = true;
    Show(panelCautionBeforeBackUp, true);
}

void UINotStage::ClosePanelCautionBeforeBackUp() {
    if (!OfferedElseSay(engine().app().HasCloudSaves(), kNotClosingBackUp)) return;
    isWorkingWithCloud = false;
    Show(panelCautionBeforeBackUp, false);
}

void UINotStage::OpenPanelCautionBeforeRestore() {
    if (!OfferedElseSay(engine().app().HasCloudSaves(), kNotOpeningRestore)) return;
    isWorkingWithCloud = true;
    Show(panelCautionBeforeRestore, true);
}

void UINotStage::ClosePanelCautionBeforeRestore() {
    isWorkingWithCloud = false;
    Show(panelCautionBeforeRestore, false);
}

void UINotStage::ClosePanelSavingDataToCloudIsDone() {
    isWorkingWithCloud = false;
    Show(panelSavingDataToCloudIsDone, false);
}

void UINotStage::ClosePanelSavingDataToCloudIsFailed() {
    isWorkingWithCloud = false;
    Show(panelSavingDataToCloudIsFailed, false);
}

void UINotStage::ClosePanelLoadingDataToCloudIsDone() {
    isWorkingWithCloud = false;
    Show(panelLoadingDataFromCloudIsDone, false);
}

void UINotStage::ClosePanelLoadingDataToCloudIsFailed() {
    isWorkingWithCloud = false;
    Show(panelLoadingDataFromCloudIsFailed, false);
}

void UINotStage::EndCloudWork(const ObjectRef& outcomePanel) {
    Show(panelLoadingCloud, false);
    Show(outcomePanel, true);
}

void UINotStage::PlayGameCloudDataSave() {
    if (!OfferedElseSay(engine().app().HasCloudSaves(), kNotBackingUp)) return;
    Show(panelCautionBeforeBackUp, false);
    Show(panelLoadingCloud, true);
    SettingsStore& settings = engine().settings();
    // Taken now; the line count only when it is sent.
    const std::string record = settings.GetString(keys::kSaveData);
    const std::string bestScore = fmt::format("{}", settings.GetInt(keys::kBestSurvivalModeScore));
    const std::string playLogs = settings.GetString(keys::kPlayLogs);
    if (!settings.HasKey(keys::kSaveData)) {
        EndCloudWork(panelSavingDataToCloudIsFailed);
        return;
    }
    GPGSBinder::Of(engine()).SaveCloud(
        kCloudSaveData, record, WhileAlive<bool>([this, bestScore, playLogs](bool saved) {
            if (!saved) return EndCloudWork(panelSavingDataToCloudIsFailed);
            GPGSBinder::Of(engine()).SaveCloud(
                kCloudBestScore, bestScore, WhileAlive<bool>([this, playLogs](bool scoreSaved) {
                    if (!scoreSaved) return EndCloudWork(panelSavingDataToCloudIsFailed);
                    BackUpTheRest(playLogs);
                }));
        }));
}

// The play log and its count are sent without waiting for their outcome.
void UINotStage::BackUpTheRest(const std::string& playLogs) {
    GPGSBinder::Of(engine()).SaveCloud(kCloudPlayLogs, playLogs);
    GPGSBinder::Of(engine()).SaveCloud(
        kCloudTheNumberOfPlayLogs,
        fmt::format("{}", engine().settings().GetInt(keys::kTheNumberOfPlayLogs)));
    EndCloudWork(panelSavingDataToCloudIsDone);
}

void UINotStage::PlayGameCloudDataLoad() {
    if (!OfferedElseSay(engine().app().HasCloudSaves(), kNotRestoring)) return;
    Show(panelCautionBeforeRestore, false);
    Show(panelLoadingCloud, true);
    GPGSBinder::Of(engine()).LoadCloud(
        kCloudSaveData, WhileAlive<bool, std::string>([this](bool loaded, std::string record) {
            if (!loaded) return EndCloudWork(panelLoadingDataFromCloudIsFailed);
            GPGSBinder::Of(engine()).LoadCloud(
                kCloudBestScore, WhileAlive<bool, std::string>(
                                     [this, record](bool scoreLoaded, std::string bestScore) {
                                         RestoreFromBestScore(record, scoreLoaded, bestScore);
                                     }));
        }));
}

void UINotStage::RestoreFromBestScore(const std::string& record, bool succeeded,
                                      const std::string& bestScore) {
    if (!succeeded || record.empty() || bestScore.empty())
        return EndCloudWork(panelLoadingDataFromCloudIsFailed);
    SettingsStore& settings = engine().settings();
    replacedByRestore_ = ReadProgressValues(settings);
    const std::optional<int32_t> best = ParseRestoredNumber(bestScore);
    if (!best) {
        // Written by something else than this game: the local score stays, and the undo takes
        // the record back.
        StoreRestoredProgress(settings, {record, std::nullopt, std::nullopt, std::nullopt});
        ShowUndoRestore();
        return EndCloudWork(panelLoadingDataFromCloudIsFailed);
    }
    restored_ = {record, best, std::nullopt, std::nullopt};

    // Nothing is stored until the last two have answered, and then everything at once, even if
    // the page has gone by then.
    auto cloud = std::make_shared<ProgressValues>(restored_);
    auto store = [&settings, cloud, answers = std::make_shared<int>(0),
                  alive = std::weak_ptr<int>(alive_), this] {
        if (++*answers < 2) return;
        StoreRestoredProgress(settings, *cloud);
        if (!alive.expired()) ShowUndoRestore();
    };
    GPGSBinder::Of(engine()).LoadCloud(kCloudPlayLogs,
                                       [cloud, store, alive = std::weak_ptr<int>(alive_), this](
                                           bool loaded, std::string playLogs) {
                                           if (loaded) cloud->playLogs = playLogs;
                                           store();
                                           if (!alive.expired()) RestorePlayLogs(loaded, playLogs);
                                       });
    GPGSBinder::Of(engine()).LoadCloud(
        kCloudTheNumberOfPlayLogs,
        [cloud, store, alive = std::weak_ptr<int>(alive_), this](bool loaded, std::string count) {
            if (loaded) cloud->theNumberOfPlayLogs = ParseRestoredNumber(count);
            store();
            if (!alive.expired()) RestoreTheNumberOfPlayLogs(loaded, count);
        });
    EndCloudWork(panelLoadingDataFromCloudIsDone);
    ShowRestoreSummary();
}

void UINotStage::RestorePlayLogs(bool succeeded, const std::string& playLogs) {
    if (!succeeded) return;
    restored_.playLogs = playLogs;
    ShowRestoreSummary();
}

void UINotStage::RestoreTheNumberOfPlayLogs(bool succeeded, const std::string& count) {
    if (!succeeded) return;
    restored_.theNumberOfPlayLogs = ParseRestoredNumber(count);
    if (restored_.theNumberOfPlayLogs) return ShowRestoreSummary();
    // Not a count this game wrote: the local one stays, and the restore is reported failed.
    Show(panelLoadingDataFromCloudIsDone, false);
    isWorkingWithCloud = true;
    EndCloudWork(panelLoadingDataFromCloudIsFailed);
}

void UINotStage::ShowRestoreSummary() {
    SetText(textRestoreSummary, RestoreSummary(replacedByRestore_, restored_, theNumberOfStages,
                                               CultureNamed(engine().config().culture)));
}

void UINotStage::ShowUndoRestore() {
    if (btUndoRestore) btUndoRestore->gameObject().SetActive(CanUndoRestore(engine().settings()));
}

void UINotStage::BtUndoRestore() {
    if (UndoRestore(engine().settings())) Log::Write("the last cloud restore was undone");
    ShowUndoRestore();
}

}  // namespace deflect
