/*
 * Turns the configured name-to-id pairs around once, at construction, and answers lookups by id
 * from that map.
 */
#include "platform/services/service_names.h"

namespace deflect {

ServiceNames::ServiceNames(const Config::Services& services) {
    // When two names share an id, the one visited later replaces the earlier.
    for (const auto& [name, id] : services.ids) names_[id] = name;
}

std::string ServiceNames::NameOf(const std::string& id) const {
    const auto found = names_.find(id);
    return found != names_.end() ? found->second : id;
}

bool ServiceNames::Known(const std::string& id, Kind kind) const {
    const auto found = names_.find(id);
    // An unknown id, or a name with neither prefix, belongs to no kind.
    return found != names_.end() &&
           found->second.starts_with(kind == Kind::Achievement ? "achievement_" : "leaderboard_");
}

std::vector<std::string> ServiceNames::IdsOf(Kind kind) const {
    std::vector<std::string> ids;
    for (const auto& [id, name] : names_)
        if (Known(id, kind)) ids.push_back(id);
    return ids;
}

}  // namespace deflect
