#pragma once
// The level screen controller: everything drawn over a running level. So far the death panel
// and the clear panel with its tally.

#include <cstdint>

#include "game/rules/time_limit.h"
#include "platform/audio/sound_source.h"
#include "platform/component.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"

namespace deflect {

class UIManager final : public Component {
    DEFLECT_COMPONENT(UIManager)
public:
    static constexpr float kGaugeStart = 39;
    static constexpr float kGaugeFull = 444;
    static constexpr float kGaugePerHundredth = 4.05f;  // 405 units of travel stand for 0 to A
    static constexpr Color kGradeCColor{111 / 255.0f, 66 / 255.0f, 14 / 255.0f, 161 / 255.0f};
    static constexpr Color kGradeBColor{207 / 255.0f, 207 / 255.0f, 207 / 255.0f, 212 / 255.0f};
    static constexpr Color kGradeAColor{156 / 255.0f, 130 / 255.0f, 45 / 255.0f, 161 / 255.0f};

    // Scene settings.
    ComponentRef<SoundSource> soundWhenReachSABC;
    ObjectRef playerReference;
    ComponentRef<TimeLimit> textTimelimitReference;
    ObjectRef panelClear;
    ComponentRef<UiRect> progressBarGaugeReference;
    ComponentRef<Text> textSecondsLeftReference;
    ComponentRef<Text> textGradeReference;
    ObjectRef panelDeath;
    ComponentRef<Button> btRetryOfPanelClear;
    ComponentRef<Button> btLevelSelectOfPanelClear;
    ComponentRef<Button> btGoToNextLevelOfPanelClear;

    // State of the clear tally.
    ComponentRef<UiRect> rtOfProgressBar;
    int32_t sceneNumber = 0;
    float gaugeValue = 0;
    bool reachedB = false;
    bool reachedA = false;
    float locationToReach = 0;
    float timeleftToShow = 0;
    float timeDeltaForYieldReturn = 0;

    void OnOffPanelDeath();
    Sequence OnPanelDeathAfterWaiting();
    void WhenLevelClear();
    Sequence WhenClear(UiRect* rtOfProgressBarToFill);

    void VisitFields(FieldVisitor& visitor) override;
    void DeclareMethods(MethodList& methods) override;

private:
    void StartTally(const GradeCriterion& criterion, float timeLeft);
    void Tick(const GradeCriterion& criterion, float timeLeft);
    void ShowGrade(const char* letter, Color color);
    void EnableClearButtons(bool hasNextLevel);
};

}  // namespace deflect
