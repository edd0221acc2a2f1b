/*
 * Holds the level screen's scene references and flags, and drives the screen from its set-up to
 * its frame updates. OnCreate works out the mode and sets the level's speed, the first frame
 * writes the captions, and later frames refresh the scores, the pause button and the skip panel.
 * Pausing and the rewarded skip are passed on to pause_ and skip_, which read and write this
 * object's public fields, as LevelExits does for the ways out. Those fields are therefore shared
 * state: a change to one here can alter what the helpers do.
 */
#include "game/level_screen/ui_manager.h"

#include <string>

#include "game/ball/player.h"
#include "game/level_screen/difficulty.h"
#include "game/rules/level_number.h"
#include "game/rules/number_text.h"
#include "game/rules/settings_keys.h"
#include "game/services/telemetry.h"
#include "platform/culture/culture.h"
#include "platform/engine/engine.h"
#include "platform/settings/settings_store.h"

namespace deflect {

// Setting is used for what the scene supplies, such as panels and tunings, and State for values
// that change at run time, such as onPanelPause. The strings are separate literals, so renaming a
// member does not rename what the visitor sees; scene data that uses the old name would no longer
// match.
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
    // Worked out in OnCreate by comparing the scene's name with theNameOfSurvivalMode, which must
    // therefore be filled in by then.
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
    // The record as it stood when the level began; ShowSurvivalScores measures the running score
    // against it.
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

// Makes the methods callable by name. A name is a plain string that the compiler does not check
// against its callers, so it has to stay the same when the C++ method is renamed. The lambdas
// capture this, so the list's entries must not be called after the component is gone.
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
    // Starts closed, so OnFrame leaves the cooldown label alone until the panel is opened.
    onPanelAskingWatchingRewardAD = false;
    const std::string& scene = engine().ActiveScene().name;
    // Comes before the skip button's check, and before the captions and frame updates, which all
    // branch on it.
    isSurvivalMode = scene == theNameOfSurvivalMode;
    // The last level has no next one to skip to, and survival is no level to skip.
    if ((Level() == theNumberOfStages || isSurvivalMode) && btWantSkipOnDeathPanel)
        btWantSkipOnDeathPanel->interactable = false;
    // The launch that goes with this request is made by LevelExits::Run on the ways out of the
    // clear panel.
    review.RequestWhenDue(*this);
    // Must come before HoldLevel below: the hold saves the speed it finds and sets the scale to 0.
    // In the other order this call would overwrite the 0, and the level would run behind the
    // how-to-play panel.
    pause_.ApplyDifficultyTimeScale();
    const int32_t stored = engine().settings().GetInt(keys::kDifficulty);
    // A scene with this panel starts held, and stays so until OnOffPanelHowToPlay hides the panel
    // and releases the level.
    if (panelHowToPlay) {
        pause_.HoldLevel();
        if (tutorialVideo) {
            // Asks for the difficulty's scale again instead of reading the engine's, which is 0
            // during the hold. If the stored difficulty names none, the clip keeps its own speed.
            if (auto scale = DifficultyTimeScale(stored, theTimeScaleOfNormalDifficulty,
                                                 theTimeScaleOfEasyDifficulty))
                tutorialVideo->playbackSpeed = *scale;
        }
        panelHowToPlay->SetActive(true);
    }
    // The images go in as normal, hard, easy, the same order as in ChangeDifficulty; keep the two
    // lists alike.
    ShowDifficultyImages(stored, {imageTextNormal, imageTextHard, imageTextEasy});
}

// Relies on isSurvivalMode, which OnCreate has set by now.
void UIManager::OnFirstFrame() {
    CaptionPanels();
}

void UIManager::OnFrame() {
    if (onPanelAskingWatchingRewardAD) skip_.ShowTimeLeftToShowAnotherRewardAD();
    // Runs before the button is updated below, so a pause made in this frame is already in place
    // by then.
    pause_.BackKeyToOnoffPanelPause();
    const Player* player = playerReference ? playerReference->GetComponent<Player>() : nullptr;
    // The same test that LevelPause applies to the back key: pausing needs a ball in play. It also
    // turns the button off when there is no player, or once LevelExits has stopped the ball.
    if (btPause) btPause->interactable = player && player->isGravityExistent;
    if (isSurvivalMode) ShowSurvivalScores();
}

void UIManager::CaptionPanels() {
    // Survival has no level number to show. Its death panel's text is left to ShowSurvivalScores,
    // which rewrites it as the score grows.
    if (isSurvivalMode) {
        if (textLevelInfoOnPanelPause) textLevelInfoOnPanelPause->text = "SURVIVAL MODE";
        // Read once at the start, so the comparison in ShowSurvivalScores keeps the old record
        // even if the stored one changes during the run.
        lastBestSurvivalModeScore = engine().settings().GetInt(keys::kBestSurvivalModeScore);
        return;
    }
    const std::string n = LevelRow();
    if (textLevelInfoOnPanelPause) textLevelInfoOnPanelPause->text = "Level " + n;
    if (textLevelInfoOnPanelClear) textLevelInfoOnPanelClear->text = "Level " + n + " Clear!!";
    if (textLevelInfoOnPanelDeath) textLevelInfoOnPanelDeath->text = "Level " + n;
}

// Called from OnFrame in survival, whether or not the death panel is showing, so the panel's texts
// are current when it opens.
void UIManager::ShowSurvivalScores() {
    if (!textTimelimitReference) return;
    const Culture& culture = CultureNamed(engine().config().culture);
    // In survival the time-limit text's value serves as the score.
    const float score = textTimelimitReference->timelimit;
    // Rounded up, so 41.2 shows as 42.
    const int32_t shownScore = CeilToInt(score);
    if (textLevelInfoOnPanelDeath)
        textLevelInfoOnPanelDeath->text = GroupedWholeText(shownScore, culture);
    // Compares the unrounded score with the record from the start of the level. With a record of
    // 41, a score of 41.2 shows a best of 42, while 40.7 still shows the stored best. Past the
    // record the best rises together with the score.
    const int64_t best = score > static_cast<float>(lastBestSurvivalModeScore)
                             ? shownScore
                             : engine().settings().GetInt(keys::kBestSurvivalModeScore);
    if (textSurvivalModeBestScore)
        textSurvivalModeBestScore->text = "Best score: " + GroupedWholeText(best, culture);
}

// The level's number as text, taken from the scene's name; it serves the captions and is also the
// row that telemetry is posted to.
std::string UIManager::LevelRow() const {
    return std::string(LevelNumberText(engine().ActiveScene().name));
}

// Gives 0 for a scene whose name holds no level number. LevelExits::GoToStageSelect relies on this
// to skip its update, so 0 must not become a real level.
int32_t UIManager::Level() const {
    return LevelNumber(engine().ActiveScene().name).value_or(0);
}

// --- the death panel, the difficulty button and quitting --------------------------------------

void UIManager::OnOffPanelDeath() {
    // In spite of its name this only opens the panel, and does so from a sequence because of the
    // delay.
    StartSequence(OnPanelDeathAfterWaiting());
}

Sequence UIManager::OnPanelDeathAfterWaiting() {
    // Real time, so the half second is the same at either difficulty speed and passes even if the
    // time scale is 0.
    co_await WaitRealtime(0.5);
    if (panelDeath) panelDeath->SetActive(true);
}

// Sets no time scale itself. LevelPause reads the stored difficulty when it releases the level, so
// a change made on the pause panel takes effect on resuming.
void UIManager::ChangeDifficulty() {
    // The row is a fixed "1" here, not the current level's.
    StartSequence(SendToSpreadSheet(engine(), "1", TelemetryEvent::DifficultyChange));
    CycleStoredDifficulty(engine().settings(), {imageTextNormal, imageTextHard, imageTextEasy});
}

// Not part of OnFrame; it is reached through the name registered in DeclareMethods.
void UIManager::BackKeyToQuitGame() {
    if (engine().app().HasBackKey() && engine().input().BackKeyHeld()) QuitGame();
}

// The phone's way out of a level.
void UIManager::QuitGame() {
    // Tested here as well, since QuitGame can also be called by name; on a platform without a back
    // key it does nothing.
    if (engine().app().HasBackKey()) engine().app().Quit();
}

}  // namespace deflect
