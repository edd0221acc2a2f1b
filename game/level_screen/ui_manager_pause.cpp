// The level screen's pause, resume countdown, how-to-play panel and difficulty button.

#include <optional>
#include <string>

#include "game/ball/player.h"
#include "game/level_screen/difficulty.h"
#include "game/level_screen/panel_how_to_play.h"
#include "game/level_screen/ui_manager.h"
#include "game/rules/number_text.h"
#include "game/rules/settings_keys.h"
#include "game/services/telemetry.h"
#include "platform/engine.h"
#include "platform/settings_store.h"

namespace deflect {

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

void UIManager::ShowDifficultyImages(int32_t stored) {
    if (!DifficultyTimeScale(stored, 0, 0)) return;
    const auto difficulty = static_cast<Difficulty>(stored);
    Show(imageTextNormal, difficulty == Difficulty::Normal);
    Show(imageTextHard, difficulty == Difficulty::Hard);
    Show(imageTextEasy, difficulty == Difficulty::Easy);
}

void UIManager::OnOffPanelPause() {
    if (!panelPause) return;
    if (onPanelPause) {
        StartSequence(ResumeGameAfterWaiting(kResumeSeconds));
        return;
    }
    panelPause->SetActive(true);
    engine().time().timeScale = 0;
    onPanelPause = true;
}

void UIManager::BackKeyToOnoffPanelPause() {
    if (!engine().app().IsAndroid() || !engine().input().BackKeyHeld()) return;
    const Player* player = playerReference ? playerReference->GetComponent<Player>() : nullptr;
    if (player && player->isGravityExistent) OnOffPanelPause();
}

Sequence UIManager::ResumeGameAfterWaiting(float secondsToWait) {
    Show(centerPanelOfPanelPause, false);
    Show(panelCircleResumeWaitingOfPanelPause, true);
    // Ticks keep to a fixed beat from the start rather than from the frame that saw the last
    // one, and a frame longer than a tick takes every tick that fell due in it, so the countdown
    // lasts its seconds at any frame rate.
    double beat = SequenceClock::Real();
    // Float steps on purpose: 2 - 80 ticks stays just above 0, so the digit never reads 0.
    for (float remaining = secondsToWait; remaining >= 0; remaining -= kResumeTick) {
        if (textResumeWaitingOfPanelPause)
            textResumeWaitingOfPanelPause->text = std::to_string(CeilToInt(remaining));
        beat += kResumeTick;
        if (beat > SequenceClock::Real()) co_await WaitRealtime(beat - SequenceClock::Real());
        if (waitingGaugeCircleOfPanelPause)
            waitingGaugeCircleOfPanelPause->fillAmount += kResumeTick / secondsToWait;
    }
    if (waitingGaugeCircleOfPanelPause) waitingGaugeCircleOfPanelPause->fillAmount = 0;
    Show(centerPanelOfPanelPause, true);
    Show(panelCircleResumeWaitingOfPanelPause, false);
    Show(panelPause, false);
    ApplyDifficultyTimeScale();
    onPanelPause = false;
}

void UIManager::OnOffPanelHowToPlay() {
    if (GameObject* panel = engine().Find(PanelHowToPlay::kObjectName)) panel->SetActive(false);
    engine().app().ReleaseUnusedAssets();
    ApplyDifficultyTimeScale();
}

void UIManager::ChangeDifficulty() {
    StartSequence(SendToSpreadSheet(engine(), "1", 12));
    SettingsStore& settings = engine().settings();
    const std::optional<Difficulty> next = NextDifficulty(settings.GetInt(keys::kDifficulty));
    if (!next) return;
    ShowDifficultyImages(static_cast<int32_t>(*next));
    settings.SetInt(keys::kDifficulty, static_cast<int32_t>(*next));
}

void UIManager::BackKeyToQuitGame() {
    if (engine().app().IsAndroid() && engine().input().BackKeyHeld()) QuitGame();
}

void UIManager::QuitGame() {
    if (engine().app().IsAndroid()) engine().app().Quit();
}

}  // namespace deflect
