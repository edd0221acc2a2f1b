#pragma once
// The level's countdown on the time text "TextTimeLeft": seconds left in a basic level, the
// score in survival mode. It also holds every level's grade criteria.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "content/scenes.h"
#include "game/ball/player.h"
#include "game/rules/grade_criteria.h"
#include "platform/culture/culture.h"
#include "platform/engine/component.h"

namespace deflect {

class TimeLimit final : public Component {
    DEFLECT_COMPONENT(TimeLimit)
public:
    static constexpr Color kLastSecondsColor{0.9150943f, 0.3600173f, 0.1510769f, 1};
    static constexpr Color kColor{0.2641f, 0.2641f, 0.2641f, 1};

    // Scene settings.
    ObjectRef playerReference;
    ComponentRef<Player> playerScriptReference;
    std::string theNameOfSurvivalMode = scenes::kSurvivalModeScene;

    // State.
    bool isSurvivalMode = false;
    float timelimit = 0;
    std::map<std::string, float, std::less<>> timeLimitsOfScenes;
    std::vector<GradeCriterion> gradeCriteria;
    bool hasStartingTime = false;  // the scene is in timeLimitsOfScenes; otherwise nothing counts
    bool timedOut = false;         // the time ran out and the ball was destroyed for it

    // Runs once when the time is up while the ball is alive; the ball wires its destruction here.
    std::function<void()> onTimeOut;

    TimeLimit();
    void InitGradeCriteriaTupleList();
    // The grade of a clear of the active scene with the time now left.
    std::string GradeOfActiveScene() const;

    void VisitFields(FieldVisitor& visitor) override;
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void Count(const Player& player);
    void ShowTime();
    void TimeOutWhenDue();
    void ShowColor();

    const Culture* culture_ = nullptr;
};

}  // namespace deflect
