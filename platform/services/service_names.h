#pragma once
// The console's names of the game-services resource ids ("achievement_niche" for
// "CgkIkP3v4dQLEAIQDQ"): the record of calls shows names, and a name's prefix tells an
// achievement from a leaderboard.

#include <map>
#include <string>
#include <vector>

#include "platform/config/config.h"

namespace deflect {

class ServiceNames {
public:
    enum class Kind { Achievement, Leaderboard };

    explicit ServiceNames(const Config::Services& services);

    // The id itself when the console has no name for it.
    std::string NameOf(const std::string& id) const;
    bool Known(const std::string& id, Kind kind) const;
    // Every id of the kind, in id order.
    std::vector<std::string> IdsOf(Kind kind) const;

private:
    std::map<std::string, std::string, std::less<>> names_;  // resource id -> console name
};

}  // namespace deflect
