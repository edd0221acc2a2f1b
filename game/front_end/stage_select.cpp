/*
 * Fills the stage select from the settings store before its first frame: the difficulty caption,
 * the grades, the usable entrances, the best score and the scroll position. The progress record
 * decides the entrances first, and the skipped levels then open further ones on top. Entering
 * survival mode needs a stored record; it saves the scroll position and starts a sequence that
 * loads the scene in the background, shows an ad, fades to black and only then lets the scene take
 * over.
 */
#include "game/front_end/stage_select.h"

#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "content/scenes.h"
#include "game/front_end/panels.h"
#include "game/front_end/skipped_level_entrances.h"
#include "game/front_end/stage_select_grades.h"
#include "game/front_end/ui_not_stage.h"
#include "game/level_screen/difficulty.h"
#include "game/rules/number_text.h"
#include "game/rules/settings_keys.h"
#include "platform/culture/culture.h"
#include "platform/engine/engine.h"
#include "platform/settings/settings_store.h"

namespace deflect {
namespace {
constexpr Color kGradeAColor{0.7264151f, 0.6392941f, 0.3597811f, 1};
constexpr Color kGradeBColor{0.754717f, 0.754717f, 0.754717f, 1};
constexpr Color kGradeCColor{0.6132076f, 0.4082671f, 0.2458615f, 1};
// Alpha 0 makes the text invisible; it serves every grade other than A, B and C, and the case of
// no record.
constexpr Color kNoGradeColor{0, 0, 0, 0};
// Waited twice, before and after the ad call, so at least 1.2 seconds pass before the fade.
constexpr float kSurvivalEntryWait = 0.6f;
// Left of this the stage select shows its last third.
constexpr float kLastThirdFrom = -700.753f;
constexpr int32_t kLastThird = 2;
// From a clear image the fade takes about 50 steps of 0.02, each waiting at least 0.01 seconds, so
// half a second or more.
constexpr float kFadeStep = 0.02f;
constexpr double kFadeTick = 0.01;

Color GradeColor(std::string_view grade) {
    if (grade == "A") return kGradeAColor;
    if (grade == "B") return kGradeBColor;
    if (grade == "C") return kGradeCColor;
    return kNoGradeColor;
}

// Null for an index outside the list or an entry the scene left unset, so callers test only the
// result.
Text* TextAt(const std::vector<ObjectRef>& list, int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= list.size() || !list[index]) return nullptr;
    return list[index]->GetComponent<Text>();
}
}  // namespace

void StageSelect::OnFirstFrame() {
    ShowDifficultyImages(ui_.engine().settings().GetInt(keys::kDifficulty),
                         {ui_.imageTextNormal, ui_.imageTextHard, ui_.imageTextEasy});
    ShowGradesAndOpenLevels();
    ShowBestScoreOfSurvivalMode();
    SetPosXInStageSelectScene();
}

void StageSelect::OnBackKey() {
    if (!ui_.onPanelRejectEnteringSurvivalMode) ui_.engine().LoadScene(scenes::kTitleScreenScene);
}

void StageSelect::SetEntranceUsable(int32_t level, bool usable) {
    const auto& entrances = ui_.listOfLevelEntranceButtons;
    // The list is indexed by level number, so level 30 needs at least 31 entries; a level outside
    // it is passed over.
    if (level < 1 || static_cast<size_t>(level) >= entrances.size()) return;
    const ObjectRef& entrance = entrances[static_cast<size_t>(level)];
    if (Button* button = entrance ? entrance->GetComponent<Button>() : nullptr)
        button->interactable = usable;
}

void StageSelect::ShowGradesAndOpenLevels() {
    SettingsStore& settings = ui_.engine().settings();
    const int32_t n = ui_.theNumberOfStages;
    const bool recorded = settings.HasKey(keys::kSaveData);
    // Asked for even without a record, since the loop below indexes the list from 1 to n.
    const std::vector<std::string> grades =
        StageSelectGrades(recorded ? settings.GetString(keys::kSaveData) : "", n);
    for (int32_t level = 1; level <= n; ++level) {
        const std::string& grade = grades[static_cast<size_t>(level)];
        if (Text* text = TextAt(ui_.listOfTextGrades, level)) {
            // Without a record the texts keep what the scene wrote; they only turn invisible.
            if (recorded) text->text = grade;
            text->color = GradeColor(recorded ? grade : "");
        }
        // Each level decides the entrance after its own: the grade of level 4 sets entrance 5.
        // Entrance 1 is never touched here, and the last level has no next one.
        if (level != n) SetEntranceUsable(level + 1, recorded && OpensNextLevel(grade));
    }
    if (!settings.HasKey(keys::kSkippedLevels)) return;
    const std::string skipped = settings.GetString(keys::kSkippedLevels);
    // Has to follow the loop above, which would close these entrances again. A record of "3_7"
    // opens entrances 4 and 8.
    for (int32_t entrance : EntrancesOpenedBySkips(skipped, n)) SetEntranceUsable(entrance, true);
    const auto& marks = ui_.listOfSkippedMarks;
    // The mark shows only while the level's own grade does not open the next one, so a skipped
    // level that is cleared later loses it.
    for (int32_t level : SkippedLevelNumbers(skipped, n))
        if (level < static_cast<int32_t>(marks.size()))
            Show(marks[static_cast<size_t>(level)],
                 !OpensNextLevel(grades[static_cast<size_t>(level)]));
}

void StageSelect::ShowBestScoreOfSurvivalMode() {
    SettingsStore& settings = ui_.engine().settings();
    const int64_t best = settings.GetInt(keys::kBestSurvivalModeScore);
    // The grouped form writes nothing for 0.
    const std::string text =
        settings.HasKey(keys::kBestSurvivalModeScore) && best != 0
            ? GroupedWholeText(best, CultureNamed(ui_.engine().config().culture))
            : std::string("0");
    SetText(ui_.textBestScoreOfSurvivalMode, text);
    SetText(ui_.textBestScoreOfSurvivalMode2, text);
}

void StageSelect::SetPosXInStageSelectScene() {
    if (ui_.alreadySetPosX) return;
    const int32_t third = ui_.engine().settings().GetInt(keys::kStageSelectInitialPosX);
    // A stored value outside 0 to 2 falls back to x = 0 instead of reading past the table.
    const float x = third >= 0 && third < 3 ? UINotStage::kScrollThirds[third] : 0;
    if (ui_.contentOfScrollViewInLevelSelectScene)
        ui_.contentOfScrollViewInLevelSelectScene->SetLocalPosition({x, 0, 0});
    // Set even when the scene has no scroll content, so later calls do nothing.
    ui_.alreadySetPosX = true;
}

void StageSelect::BtOpenAllLevels() {
    Engine& engine = ui_.engine();
    if (!engine.config().debug.controls) return;
    for (int32_t level = 1; level <= ui_.theNumberOfStages; ++level) {
        // Finds the buttons by object name rather than through the entrance list, and stores
        // nothing, so the progress record is unchanged.
        GameObject* entrance = engine.Find(fmt::format("BtGoTo:Level_{}", level));
        if (Button* button = entrance ? entrance->GetComponent<Button>() : nullptr)
            button->interactable = true;
    }
}

void StageSelect::BtEnterSurvivalMode() {
    SettingsStore& settings = ui_.engine().settings();
    // Any stored record is enough; its grades are not looked at.
    if (!settings.HasKey(keys::kSaveData)) {
        OnOffPanelRejectEnteringSurvivalMode();
        return;
    }
    const ObjectRef& content = ui_.contentOfScrollViewInLevelSelectScene;
    // A comparison with NAN is false, so without scroll content 0 is stored below. With content, x
    // = -800 stores 2 and x = -300 stores 0; the middle third is never stored here.
    const float x = content ? content->LocalPosition().x : NAN;
    settings.SetInt(keys::kStageSelectInitialPosX, x < kLastThirdFrom ? kLastThird : 0);
    ui_.StartSequence(LoadAsyncSurvivalModeScene(kSurvivalEntryWait));
}

void StageSelect::OnOffPanelRejectEnteringSurvivalMode() {
    Toggle(ui_.panelRejectEnteringSurvivalMode, ui_.onPanelRejectEnteringSurvivalMode);
}

Sequence StageSelect::LoadAsyncSurvivalModeScene(float timeToWait) {
    Engine& engine = ui_.engine();
    Show(ui_.panelLoadingBasicLevel, true);
    const std::shared_ptr<SceneLoad> load =
        engine.LoadSceneInBackground(scenes::kSurvivalModeScene);
    // Keeps the loaded scene from taking over while the ad and the fade are still to come.
    load->allowSceneActivation = false;
    co_await WaitRealtime(timeToWait);
    engine.app().ReleaseUnusedAssets();
    AdMobManager::ShowInterstitialAd(engine, ui_.adMobManager.component);
    co_await WaitRealtime(timeToWait);
    // Without the black image the fade is skipped and the scene is let in right after the second
    // wait.
    if (ui_.basicLevelFrontBlackForFadeOut) {
        Color& black = ui_.basicLevelFrontBlackForFadeOut->color;
        while (black.a < 1) {
            black.a += kFadeStep;
            co_await WaitRealtime(kFadeTick);
        }
    }
    load->allowSceneActivation = true;
}

}  // namespace deflect
