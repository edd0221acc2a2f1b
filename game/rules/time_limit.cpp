/*
 * Runs the clock of a scene: down in seconds for a level, up as a score in survival mode. OnCreate
 * settles the mode and loads the grade criteria, OnFirstFrame looks up the starting value and
 * finds the player, and OnFrame then counts, shows the value, checks for the end and sets the
 * colour. All of these share timelimit, which GradeOfActiveScene also reads to grade a clear.
 */
#include "game/rules/time_limit.h"

#include <fmt/format.h>

#include "game/rules/number_text.h"
#include "game/rules/starting_times.h"
#include "game/services/achievements.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/ui/text.h"

namespace deflect {

TimeLimit::TimeLimit() : timeLimitsOfScenes(TimeLimitsOfScenes()) {}

void TimeLimit::InitGradeCriteriaTupleList() {
    // Appended in table order, which the lookup by level number depends on.
    for (GradeCriterion& criterion : GradeCriteriaTable())
        gradeCriteria.push_back(std::move(criterion));
}

std::string TimeLimit::GradeOfActiveScene() const {
    return GradeOfScene(timelimit, engine().ActiveScene().name, gradeCriteria);
}

void TimeLimit::VisitFields(FieldVisitor& visitor) {
    visitor.Setting("playerReference", playerReference);
    visitor.Setting("playerScriptReference", playerScriptReference);
    visitor.Setting("theNameOfSurvivalMode", theNameOfSurvivalMode);
    visitor.State("isSurvivalMode", isSurvivalMode);
    visitor.State("timelimit", timelimit);
    visitor.State("hasStartingTime", hasStartingTime);
    visitor.State("timedOut", timedOut);
}

void TimeLimit::OnCreate() {
    isSurvivalMode = engine().ActiveScene().name == theNameOfSurvivalMode;
    InitGradeCriteriaTupleList();
}

void TimeLimit::OnFirstFrame() {
    const std::string& scene = engine().ActiveScene().name;
    if (auto found = timeLimitsOfScenes.find(scene); found != timeLimitsOfScenes.end()) {
        timelimit = found->second;
        hasStartingTime = true;
    } else {
        Log::Write(fmt::format("no time limit for scene '{}': the countdown stays off", scene));
    }
    // If either reference is missing both are set again, so that they belong to the same object.
    if (!playerReference || !playerScriptReference) {
        playerReference.object = engine().Find("Player");
        playerScriptReference.Bind(playerReference.object);
    }
    // ShowTime dereferences culture_ in survival mode only, so it is set only there; OnCreate has
    // settled the mode by now.
    if (isSurvivalMode) culture_ = &CultureNamed(engine().config().culture);
}

void TimeLimit::OnFrame() {
    // Without this, a scene with no starting time would sit at 0 and time out at once.
    if (!hasStartingTime) return;
    if (playerScriptReference) Count(*playerScriptReference);
    ShowTime();
    TimeOutWhenDue();
    ShowColor();
}

void TimeLimit::Count(const Player& player) {
    // The clock stands still until the player's gravity is on.
    if (!player.isGravityExistent) return;
    const auto step = static_cast<float>(engine().time().deltaTime);
    if (isSurvivalMode)
        timelimit += 10 * step;
    else
        timelimit -= step;
}

void TimeLimit::ShowTime() {
    Text* text = gameObject().GetComponent<Text>();
    if (!text) return;
    if (isSurvivalMode) {
        // Rounded up before grouping, so a score of 1233.2 shows as 1234 with the culture's
        // separator.
        text->text = "Score " + GroupedWholeText(CeilToInt(timelimit), *culture_);
        return;
    }
    text->text = "Time " + SecondsToMinutesAndSeconds(timelimit);
}

void TimeLimit::ShowColor() {
    // Survival mode keeps the colour the scene gives its score.
    Text* text = gameObject().GetComponent<Text>();
    if (!text || isSurvivalMode) return;
    // Compared unrounded, which matches the rounded-up display: 10.4 shows "0:11" in the normal
    // colour, and 10 shows "0:10" in the other.
    text->color = timelimit <= 10 ? kLastSecondsColor : kColor;
}

void TimeLimit::TimeOutWhenDue() {
    // The references are tested before the player is dereferenced, so the order of these
    // conditions matters.
    if (timelimit > 0 || !playerReference || !playerScriptReference ||
        !playerScriptReference->isPlayerAlive || timedOut)
        return;
    // Once per run: the ball is not alive after its destruction, and without one wired the
    // latch keeps the unlock from repeating every frame.
    timedOut = true;
    // Comes before the callback, so the unlock is requested even when nothing is wired to
    // onTimeOut.
    UnlockTimeOutAchievement(engine());
    if (onTimeOut)
        onTimeOut();
    else
        Log::Write("the time is up, but nothing is wired to destroy the ball");
}

}  // namespace deflect
