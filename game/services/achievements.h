#pragma once
// The sixteen achievements: which clear or survival score earns which, and the unlocks the ball
// and the countdown send. Every unlock is sent again at every qualifying event, with no callback.

#include <optional>
#include <string>
#include <vector>

#include "game/services/gpgs_ids.h"

namespace deflect {

class Engine;

// The achievement a cleared basic level earns, if any.
std::optional<std::string> BasicLevelAchievement(const GPGSIds& ids, int level);
// A survival run's score: its counted-up time, rounded up to a whole number.
int SurvivalModeScore(float timelimit);
// Every achievement the score earns, lowest threshold first.
std::vector<std::string> SurvivalModeAchievements(const GPGSIds& ids, int score);

// The ball took the clear item of basic level `level`. Android only.
void UnlockBasicLevelAchievement(Engine& engine, int level);
// The ball died in survival mode; `timelimit` is the survival countdown's value. Android only.
void UnlockSurvivalModeAchievement(Engine& engine, float timelimit);
// A basic level's time ran out with the ball alive. Sent on every platform: the game-services
// client itself is what does nothing off Android.
void UnlockTimeOutAchievement(Engine& engine);

}  // namespace deflect
