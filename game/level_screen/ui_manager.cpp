#include "game/level_screen/ui_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/ball/player.h"
#include "game/rules/level_number.h"
#include "game/rules/number_text.h"
#include "game/services/telemetry.h"
#include "platform/component_registry.h"
#include "platform/engine.h"

namespace deflect {

DEFLECT_REGISTER_COMPONENT(UIManager);

void UIManager::VisitFields(FieldVisitor& visitor) {
    visitor.Setting("soundWhenReachSABC", soundWhenReachSABC);
    visitor.Setting("playerReference", playerReference);
    visitor.Setting("textTimelimitReference", textTimelimitReference);
    visitor.Setting("panelClear", panelClear);
    visitor.Setting("progressBarGaugeReference", progressBarGaugeReference);
    visitor.Setting("textSecondsLeftReference", textSecondsLeftReference);
    visitor.Setting("textGradeReference", textGradeReference);
    visitor.Setting("panelDeath", panelDeath);
    visitor.Setting("btRetryOfPanelClear", btRetryOfPanelClear);
    visitor.Setting("btLevelSelectOfPanelClear", btLevelSelectOfPanelClear);
    visitor.Setting("btGoToNextLevelOfPanelClear", btGoToNextLevelOfPanelClear);
    visitor.State("rtOfProgressBar", rtOfProgressBar);
    visitor.State("sceneNumber", sceneNumber);
    visitor.State("gaugeValue", gaugeValue);
    visitor.State("reachedB", reachedB);
    visitor.State("reachedA", reachedA);
    visitor.State("locationToReach", locationToReach);
    visitor.State("timeleftToShow", timeleftToShow);
    visitor.State("timeDeltaForYieldReturn", timeDeltaForYieldReturn);
}

void UIManager::DeclareMethods(MethodList& methods) {
    methods.Add("OnOffPanelDeath", [this] { OnOffPanelDeath(); });
    methods.Add("WhenLevelClear", [this] { WhenLevelClear(); });
}

void UIManager::OnOffPanelDeath() {
    StartSequence(OnPanelDeathAfterWaiting());
}

Sequence UIManager::OnPanelDeathAfterWaiting() {
    co_await WaitRealtime(0.5);
    if (panelDeath) panelDeath->SetActive(true);
}

void UIManager::WhenLevelClear() {
    StartSequence(WhenClear(progressBarGaugeReference.component));
}

Sequence UIManager::WhenClear(UiRect* rtOfProgressBarToFill) {
    const std::string scene = engine().ActiveScene().name;
    StartSequence(SendToSpreadSheet(engine(), std::string(LevelNumberText(scene)), 6));
    co_await WaitRealtime(0.5);

    if (panelClear) panelClear->SetActive(true);
    rtOfProgressBar.component = rtOfProgressBarToFill;
    if (rtOfProgressBar) rtOfProgressBar->size.x = kGaugeStart;
    if (textGradeReference) textGradeReference->color = kGradeCColor;
    const GradeCriterion* found =
        textTimelimitReference ? CriterionOfScene(scene, textTimelimitReference->gradeCriteria)
                               : nullptr;
    if (!found) {  // nothing to count against; the player may still leave
        EnableClearButtons(false);
        co_return;
    }
    const GradeCriterion criterion = *found;
    const float timeLeft = textTimelimitReference->timelimit;
    sceneNumber = LevelNumber(scene).value_or(
        static_cast<int32_t>(found - textTimelimitReference->gradeCriteria.data()));
    StartTally(criterion, timeLeft);

    while (gaugeValue < locationToReach || timeleftToShow < timeLeft) {
        co_await WaitRealtime(timeDeltaForYieldReturn);
        Tick(criterion, timeLeft);
    }
    co_await WaitRealtime(0.2);

    const Player* player = playerReference ? playerReference->GetComponent<Player>() : nullptr;
    EnableClearButtons(player && player->theNumberOfStages >= sceneNumber + 1);
}

void UIManager::StartTally(const GradeCriterion& criterion, float timeLeft) {
    gaugeValue = kGaugeStart;
    reachedB = reachedA = false;
    timeleftToShow = 0;
    locationToReach = timeLeft >= criterion.aFrom
                          ? kGaugeFull
                          : kGaugeStart + (timeLeft / criterion.aFrom) * 100 * kGaugePerHundredth;
    timeDeltaForYieldReturn = timeLeft >= 15 ? 0.008f : timeLeft >= 10 ? 0.01f : 0.03f;
}

void UIManager::Tick(const GradeCriterion& criterion, float timeLeft) {
    if (gaugeValue < locationToReach)
        gaugeValue = std::min(gaugeValue + kGaugePerHundredth, kGaugeFull);
    if (timeleftToShow < timeLeft) {
        timeleftToShow = std::min(timeleftToShow + criterion.aFrom / 100, timeLeft);
        if (textSecondsLeftReference)
            textSecondsLeftReference->text =
                "You left " + FloatDisplayText(std::ceil(timeleftToShow)) + " seconds!";
    }
    if (rtOfProgressBar) rtOfProgressBar->size.x = gaugeValue;
    if (timeleftToShow >= criterion.bFrom && !reachedB) {
        reachedB = true;
        ShowGrade("B", kGradeBColor);
    }
    if (timeleftToShow >= criterion.aFrom && !reachedA) {
        reachedA = true;
        ShowGrade("A", kGradeAColor);
    }
}

void UIManager::ShowGrade(const char* letter, Color color) {
    if (textGradeReference) {
        textGradeReference->text = letter;
        textGradeReference->color = color;
    }
    if (soundWhenReachSABC) soundWhenReachSABC->Play();
}

void UIManager::EnableClearButtons(bool hasNextLevel) {
    if (btRetryOfPanelClear) btRetryOfPanelClear->interactable = true;
    if (btLevelSelectOfPanelClear) btLevelSelectOfPanelClear->interactable = true;
    if (btGoToNextLevelOfPanelClear) btGoToNextLevelOfPanelClear->interactable = hasNextLevel;
}

}  // namespace deflect
