#include "game/services/gpgs_ids.h"

#include "platform/config/config.h"
#include "platform/engine/engine.h"

namespace deflect {

const std::vector<GPGSIds::Named>& GPGSIds::All() {
    using G = GPGSIds;
    static const std::vector<Named> all = {
        {"achievement_breakthrough", &G::achievement_breakthrough},
        {"achievement_survival_eternal", &G::achievement_survival_eternal},
        {"achievement_survival_immortal", &G::achievement_survival_immortal},
        {"achievement_time_out", &G::achievement_time_out},
        {"achievement_first_rebound", &G::achievement_first_rebound},
        {"achievement_astronaut", &G::achievement_astronaut},
        {"leaderboard_global_ranking", &G::leaderboard_global_ranking},
        {"achievement_decent", &G::achievement_decent},
        {"achievement_physicist", &G::achievement_physicist},
        {"achievement_patience", &G::achievement_patience},
        {"achievement_survival_expert", &G::achievement_survival_expert},
        {"achievement_conqueror_of_the_first_part", &G::achievement_conqueror_of_the_first_part},
        {"achievement_niche", &G::achievement_niche},
        {"achievement_calmness", &G::achievement_calmness},
        {"achievement_elaboration", &G::achievement_elaboration},
        {"achievement_nice_timing", &G::achievement_nice_timing},
        {"achievement_survival_apprentice", &G::achievement_survival_apprentice},
    };
    return all;
}

GPGSIds GPGSIds::FromConfig(const Config& config) {
    GPGSIds ids;
    for (const Named& named : All())
        if (auto found = config.services.ids.find(named.name); found != config.services.ids.end())
            ids.*named.id = found->second;
    return ids;
}

GPGSIds GPGSIds::Of(const Engine& engine) {
    return FromConfig(engine.config());
}

}  // namespace deflect
