#pragma once
// The console's resource ids of the game's achievements and its leaderboard. The values are
// settings of the game-services console, so they come from the configuration ([services.ids]).

#include <string>
#include <string_view>
#include <vector>

namespace deflect {

class Engine;
struct Config;

struct GPGSIds {
    std::string achievement_breakthrough;
    std::string achievement_survival_eternal;
    std::string achievement_survival_immortal;
    std::string achievement_time_out;
    std::string achievement_first_rebound;
    std::string achievement_astronaut;
    std::string leaderboard_global_ranking;
    std::string achievement_decent;
    std::string achievement_physicist;
    std::string achievement_patience;
    std::string achievement_survival_expert;
    std::string achievement_conqueror_of_the_first_part;
    std::string achievement_niche;
    std::string achievement_calmness;
    std::string achievement_elaboration;
    std::string achievement_nice_timing;
    std::string achievement_survival_apprentice;

    static GPGSIds FromConfig(const Config& config);
    // The ids of the running game's configuration.
    static GPGSIds Of(const Engine& engine);

    // Every constant by its name, in declaration order.
    struct Named {
        std::string_view name;
        std::string GPGSIds::*id;
    };
    static const std::vector<Named>& All();
};

}  // namespace deflect
