/*
 * Plays the clear panel's tally as a sequence started on the level screen controller. WhenClear
 * reports the clear, shows the panel, has StartTally set the start values and then calls Tick
 * after each short wait until both the bar and the seconds have arrived. Tick calls ShowGrade as a
 * limit is reached. The running values live in the controller, so StartTally must come before the
 * loop first tests them.
 */
#include "game/level_screen/clear_tally.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/ball/player.h"
#include "game/level_screen/ui_manager.h"
#include "game/rules/level_number.h"
#include "game/rules/number_text.h"
#include "game/services/telemetry.h"
#include "platform/engine/engine.h"

namespace deflect {
void ClearTally::WhenLevelClear() {
    ui_.StartSequence(WhenClear(ui_.progressBarGaugeReference.component));
}

Sequence ClearTally::WhenClear(UiRect* rtOfProgressBarToFill) {
    UIManager& ui = ui_;
    const std::string scene = ui.engine().ActiveScene().name;
    ui.StartSequence(
        SendToSpreadSheet(ui.engine(), std::string(LevelNumberText(scene)), TelemetryEvent::Clear));
    // Real time, so the tally keeps its pace whatever time scale the difficulty has set.
    co_await WaitRealtime(0.5);

    if (ui.panelClear) ui.panelClear->SetActive(true);
    ui.rtOfProgressBar.component = rtOfProgressBarToFill;
    if (ui.rtOfProgressBar) ui.rtOfProgressBar->size.x = UIManager::kGaugeStart;
    if (ui.textGradeReference) ui.textGradeReference->color = UIManager::kGradeCColor;
    const GradeCriterion* found =
        ui.textTimelimitReference
            ? CriterionOfScene(scene, ui.textTimelimitReference->gradeCriteria)
            : nullptr;
    if (!found) {  // nothing to count against; the player may still leave
        EnableClearButtons(false);
        co_return;
    }
    // Copied because the tally reads it across many waits, when a pointer into the vector would
    // depend on the vector staying unchanged.
    const GradeCriterion criterion = *found;
    const float timeLeft = ui.textTimelimitReference->timelimit;
    // A scene name without a level number falls back to the position of its criterion in the list.
    ui.sceneNumber = LevelNumber(scene).value_or(
        static_cast<int32_t>(found - ui.textTimelimitReference->gradeCriteria.data()));
    StartTally(criterion, timeLeft);

    while (ui.gaugeValue < ui.locationToReach || ui.timeleftToShow < timeLeft) {
        co_await WaitRealtime(ui.timeDeltaForYieldReturn);
        Tick(criterion, timeLeft);
    }
    co_await WaitRealtime(0.2);

    const Player* player =
        ui.playerReference ? ui.playerReference->GetComponent<Player>() : nullptr;
    // With 30 stages, level 29 opens the button (30 >= 30) and level 30 does not; without a player
    // it stays closed.
    EnableClearButtons(player && player->theNumberOfStages >= ui.sceneNumber + 1);
}

void ClearTally::StartTally(const GradeCriterion& criterion, float timeLeft) {
    ui_.gaugeValue = UIManager::kGaugeStart;
    ui_.reachedB = ui_.reachedA = false;
    ui_.timeleftToShow = 0;
    // With aFrom 20 and 15 seconds left the bar goes 75 hundredths of the way, and the seconds,
    // rising by 0.2 a tick, also need about 75 ticks. With 30 left the bar's target is full, while
    // the seconds count on for about 150.
    ui_.locationToReach = timeLeft >= criterion.aFrom
                              ? UIManager::kGaugeFull
                              : UIManager::kGaugeStart + (timeLeft / criterion.aFrom) * 100 *
                                                             UIManager::kGaugePerHundredth;
    ui_.timeDeltaForYieldReturn = timeLeft >= 15 ? 0.008f : timeLeft >= 10 ? 0.01f : 0.03f;
}

void ClearTally::Tick(const GradeCriterion& criterion, float timeLeft) {
    if (ui_.gaugeValue < ui_.locationToReach)
        ui_.gaugeValue =
            std::min(ui_.gaugeValue + UIManager::kGaugePerHundredth, UIManager::kGaugeFull);
    if (ui_.timeleftToShow < timeLeft) {
        // The cap makes the count land exactly on timeLeft, which ends the loop and lets a time
        // right on a limit earn its grade.
        ui_.timeleftToShow = std::min(ui_.timeleftToShow + criterion.aFrom / 100, timeLeft);
        if (ui_.textSecondsLeftReference)
            ui_.textSecondsLeftReference->text =
                "You left " + FloatDisplayText(std::ceil(ui_.timeleftToShow)) + " seconds!";
    }
    if (ui_.rtOfProgressBar) ui_.rtOfProgressBar->size.x = ui_.gaugeValue;
    // B is tested before A, so if one tick passes both limits, A is the letter that stays.
    if (ui_.timeleftToShow >= criterion.bFrom && !ui_.reachedB) {
        ui_.reachedB = true;
        ShowGrade("B", UIManager::kGradeBColor);
    }
    if (ui_.timeleftToShow >= criterion.aFrom && !ui_.reachedA) {
        ui_.reachedA = true;
        ShowGrade("A", UIManager::kGradeAColor);
    }
}

void ClearTally::ShowGrade(const char* letter, Color color) {
    if (ui_.textGradeReference) {
        ui_.textGradeReference->text = letter;
        ui_.textGradeReference->color = color;
    }
    if (ui_.soundWhenReachSABC) ui_.soundWhenReachSABC->Play();
}

void ClearTally::EnableClearButtons(bool hasNextLevel) {
    if (ui_.btRetryOfPanelClear) ui_.btRetryOfPanelClear->interactable = true;
    if (ui_.btLevelSelectOfPanelClear) ui_.btLevelSelectOfPanelClear->interactable = true;
    if (ui_.btGoToNextLevelOfPanelClear)
        ui_.btGoToNextLevelOfPanelClear->interactable = hasNextLevel;
}

}  // namespace deflect
