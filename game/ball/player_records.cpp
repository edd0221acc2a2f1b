// The ball controller's share of the records: the grade of a clear, the progress record, the
// play log, achievements and telemetry, each a thin call into its owner.

#include "game/ball/player.h"
#include "game/rules/level_number.h"
#include "game/rules/play_log.h"
#include "game/rules/progress_record.h"
#include "game/rules/time_limit.h"
#include "game/services/achievements.h"
#include "game/services/telemetry.h"
#include "platform/culture.h"
#include "platform/engine.h"

namespace deflect {

std::string Player::ReturnGrade() const {
    return timeLimitReference ? timeLimitReference->GradeOfActiveScene() : "F";
}

void Player::SavePlayData() {
    deflect::SavePlayData(engine().settings(), engine().ActiveScene().name, ReturnGrade(),
                          theNumberOfStages, engine().Now());
}

void Player::SavePlayLogs() {
    const float timeLeft = timeLimitReference ? timeLimitReference->timelimit : 0;
    deflect::SavePlayLogs(engine().settings(), engine().ActiveScene().name, ReturnGrade(), timeLeft,
                          engine().Now(), CultureNamed(engine().config().culture));
}

void Player::GPGSAchievementUnlockerBasicLevels() {
    if (const auto level = LevelNumber(engine().ActiveScene().name))
        UnlockBasicLevelAchievement(engine(), *level);
}

void Player::GPGSAchievementUnlockerSurvivalMode() {
    if (timeLimitReference) UnlockSurvivalModeAchievement(engine(), timeLimitReference->timelimit);
}

Sequence Player::SendToSpreadSheet(std::string comRow, int comColumn) {
    return deflect::SendToSpreadSheet(engine(), std::move(comRow), comColumn);
}

}  // namespace deflect
