/*
 * Matches a cleared level or a survival score against two constant tables and sends the ids found
 * to the game-services client. The lookups need only the ids and a number; the unlock functions
 * get the ids from the engine and hand each match to a GPGSBinder. Nothing here records what was
 * already sent.
 */
#include "game/services/achievements.h"

#include <cmath>
#include <utility>

#include "game/services/gpgs_binder.h"
#include "platform/engine/engine.h"

namespace deflect {
namespace {

// The id is a pointer to a member because its text comes from the configuration at run time, while
// the table is constant.
struct LevelAchievement {
    int level;
    std::string GPGSIds::*id;
};

// Matched by equality, so clearing level 5 earns nothing; of two rows for one level only the first
// would count.
const LevelAchievement kLevelAchievements[] = {
    {1, &GPGSIds::achievement_first_rebound},
    {4, &GPGSIds::achievement_nice_timing},
    {8, &GPGSIds::achievement_elaboration},
    {10, &GPGSIds::achievement_physicist},
    {14, &GPGSIds::achievement_patience},
    {18, &GPGSIds::achievement_niche},
    {20, &GPGSIds::achievement_breakthrough},
    {21, &GPGSIds::achievement_decent},
    {26, &GPGSIds::achievement_astronaut},
    {28, &GPGSIds::achievement_calmness},
    {30, &GPGSIds::achievement_conqueror_of_the_first_part},
};

struct ScoreAchievement {
    int minimum;
    std::string GPGSIds::*id;
};

// Thresholds add up: a score of 2500 earns both the 100 and the 2000 rows. The order of the rows
// is the order of the result.
const ScoreAchievement kSurvivalAchievements[] = {
    {100, &GPGSIds::achievement_survival_apprentice},
    {2000, &GPGSIds::achievement_survival_expert},
    {3000, &GPGSIds::achievement_survival_immortal},
    {10000, &GPGSIds::achievement_survival_eternal},
};

}  // namespace

std::optional<std::string> BasicLevelAchievement(const GPGSIds& ids, int level) {
    for (const LevelAchievement& entry : kLevelAchievements)
        if (entry.level == level) return ids.*entry.id;
    return std::nullopt;
}

int SurvivalModeScore(float timelimit) {
    // Rounding up lets 99.2 reach the 100 threshold, while exactly 99 stays below it.
    return static_cast<int>(std::ceil(timelimit));
}

std::vector<std::string> SurvivalModeAchievements(const GPGSIds& ids, int score) {
    std::vector<std::string> earned;
    for (const ScoreAchievement& entry : kSurvivalAchievements)
        if (score >= entry.minimum) earned.push_back(ids.*entry.id);
    return earned;
}

void UnlockBasicLevelAchievement(Engine& engine, int level) {
    if (!engine.app().HasGameServices()) return;
    if (std::optional<std::string> id = BasicLevelAchievement(GPGSIds::Of(engine), level))
        GPGSBinder::Of(engine).UnlockAchievement(std::move(*id));
}

void UnlockSurvivalModeAchievement(Engine& engine, float timelimit) {
    if (!engine.app().HasGameServices()) return;
    const int score = SurvivalModeScore(timelimit);
    // The vector holds copies of the ids, so they outlive the temporary GPGSIds and can be moved
    // out one by one.
    for (std::string& id : SurvivalModeAchievements(GPGSIds::Of(engine), score))
        GPGSBinder::Of(engine).UnlockAchievement(std::move(id));
}

void UnlockTimeOutAchievement(Engine& engine) {
    GPGSBinder::Of(engine).UnlockAchievement(GPGSIds::Of(engine).achievement_time_out);
}

}  // namespace deflect
