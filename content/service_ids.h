#pragma once
// The game's achievements and its leaderboard: each constant's name and its resource id on the
// game-services console by default (a run's configuration may set others, [services.ids]). One
// list, expanded where the game needs a field or an entry per constant:
//     #define FIELD(name, id) std::string name;
//     DEFLECT_SERVICE_IDS(FIELD)

#include <span>
#include <string_view>

#define DEFLECT_SERVICE_IDS(X)                                       \
    X(achievement_breakthrough, "CgkIkP3v4dQLEAIQAQ")                \
    X(achievement_survival_eternal, "CgkIkP3v4dQLEAIQAg")            \
    X(achievement_survival_immortal, "CgkIkP3v4dQLEAIQAw")           \
    X(achievement_time_out, "CgkIkP3v4dQLEAIQBA")                    \
    X(achievement_first_rebound, "CgkIkP3v4dQLEAIQBQ")               \
    X(achievement_astronaut, "CgkIkP3v4dQLEAIQBg")                   \
    X(leaderboard_global_ranking, "CgkIkP3v4dQLEAIQBw")              \
    X(achievement_decent, "CgkIkP3v4dQLEAIQCA")                      \
    X(achievement_physicist, "CgkIkP3v4dQLEAIQCQ")                   \
    X(achievement_patience, "CgkIkP3v4dQLEAIQCg")                    \
    X(achievement_survival_expert, "CgkIkP3v4dQLEAIQCw")             \
    X(achievement_conqueror_of_the_first_part, "CgkIkP3v4dQLEAIQDA") \
    X(achievement_niche, "CgkIkP3v4dQLEAIQDQ")                       \
    X(achievement_calmness, "CgkIkP3v4dQLEAIQDg")                    \
    X(achievement_elaboration, "CgkIkP3v4dQLEAIQDw")                 \
    X(achievement_nice_timing, "CgkIkP3v4dQLEAIQEA")                 \
    X(achievement_survival_apprentice, "CgkIkP3v4dQLEAIQEQ")

namespace deflect::content {

struct ServiceId {
    std::string_view name;
    std::string_view defaultId;
};
// In the list's order.
std::span<const ServiceId> ServiceIds();

}  // namespace deflect::content
