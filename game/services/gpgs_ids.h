#pragma once
// The console's resource ids of the game's achievements and its leaderboard, one field per
// constant of the game's content (content/service_ids.h). The values are settings of the
// game-services console, so they come from the configuration ([services.ids]).

#include <string>
#include <string_view>
#include <vector>

#include "content/service_ids.h"

namespace deflect {

class Engine;
struct Config;

struct GPGSIds {
#define DEFLECT_ID_FIELD(name, defaultId) std::string name;
    DEFLECT_SERVICE_IDS(DEFLECT_ID_FIELD)
#undef DEFLECT_ID_FIELD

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
