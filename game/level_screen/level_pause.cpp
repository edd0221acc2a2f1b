#include "game/level_screen/level_pause.h"

#include <string>

#include "game/ball/player.h"
#include "game/front_end/panels.h"
#include "game/level_screen/difficulty.h"
#include "game/level_screen/panel_how_to_play.h"
#include "game/level_screen/ui_manager.h"
#include "game/rules/number_text.h"
#include "game/rules/settings_keys.h"
#include "platform/engine/engine.h"
#include "platform/settings/settings_store.h"

namespace deflect {

void LevelPause::ApplyDifficultyTimeScale() {
    const int32_t stored = ui_.engine().settings().GetInt(keys::kDifficulty);
    if (auto scale = DifficultyTimeScale(stored, ui_.theTimeScaleOfNormalDifficulty,
                                         ui_.theTimeScaleOfEasyDifficulty))
        ui_.engine().time().timeScale = *scale;
}

void LevelPause::HoldLevel() {
    timeScaleBeforeHold_ = ui_.engine().time().timeScale;
    ui_.engine().time().timeScale = 0;
}

void LevelPause::ReleaseLevel() {
    ui_.engine().time().timeScale =
        DifficultyTimeScale(ui_.engine().settings().GetInt(keys::kDifficulty),
                            ui_.theTimeScaleOfNormalDifficulty, ui_.theTimeScaleOfEasyDifficulty)
            .value_or(timeScaleBeforeHold_);
}

void LevelPause::OnOffPanelPause() {
    if (!ui_.panelPause) return;
    if (ui_.onPanelPause) {
        ui_.StartSequence(ResumeGameAfterWaiting(UIManager::kResumeSeconds));
        return;
    }
    ui_.panelPause->SetActive(true);
    HoldLevel();
    ui_.onPanelPause = true;
}

void LevelPause::BackKeyToOnoffPanelPause() {
    const Input& input = ui_.engine().input();
    const bool back = ui_.engine().app().HasBackKey() && input.BackKeyHeld();
    // A player who looks away comes back to a paused level, as after the back key; looking
    // away never resumes one.
    const bool away = input.WentAway() && !ui_.onPanelPause;
    if (!back && !away) return;
    const Player* player =
        ui_.playerReference ? ui_.playerReference->GetComponent<Player>() : nullptr;
    if (player && player->isGravityExistent) OnOffPanelPause();
}

Sequence LevelPause::ResumeGameAfterWaiting(float secondsToWait) {
    UIManager& ui = ui_;
    const Time& time = ui.engine().time();
    Show(ui.centerPanelOfPanelPause, false);
    Show(ui.panelCircleResumeWaitingOfPanelPause, true);
    // Ticks keep to a fixed beat from the start rather than from the frame that saw the last
    // one, and a frame longer than a tick takes every tick that fell due in it, so the countdown
    // lasts its seconds at any frame rate.
    double beat = time.gameRealtime;
    // Float steps on purpose: 2 - 80 ticks stays just above 0, so the digit never reads 0.
    for (float remaining = secondsToWait; remaining >= 0; remaining -= UIManager::kResumeTick) {
        if (ui.textResumeWaitingOfPanelPause)
            ui.textResumeWaitingOfPanelPause->text = std::to_string(CeilToInt(remaining));
        beat += UIManager::kResumeTick;
        if (beat > time.gameRealtime) co_await WaitRealtime(beat - time.gameRealtime);
        if (ui.waitingGaugeCircleOfPanelPause)
            ui.waitingGaugeCircleOfPanelPause->fillAmount += UIManager::kResumeTick / secondsToWait;
    }
    if (ui.waitingGaugeCircleOfPanelPause) ui.waitingGaugeCircleOfPanelPause->fillAmount = 0;
    Show(ui.centerPanelOfPanelPause, true);
    Show(ui.panelCircleResumeWaitingOfPanelPause, false);
    Show(ui.panelPause, false);
    ReleaseLevel();
    ui.onPanelPause = false;
}

void LevelPause::OnOffPanelHowToPlay() {
    Engine& engine = ui_.engine();
    if (GameObject* panel = engine.Find(PanelHowToPlay::kObjectName)) panel->SetActive(false);
    engine.app().ReleaseUnusedAssets();
    ReleaseLevel();
}

}  // namespace deflect
