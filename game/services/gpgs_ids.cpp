/*
 * Fills a GPGSIds from the configuration by walking a table that pairs each field's name with a
 * pointer to that field.
 */
#include "game/services/gpgs_ids.h"

#include "platform/config/config.h"
#include "platform/engine/engine.h"

namespace deflect {

const std::vector<GPGSIds::Named>& GPGSIds::All() {
#define DEFLECT_NAMED(name, defaultId) Named{#name, &GPGSIds::name},
    // The same macro list makes the struct's fields, so a constant added there gains both a field
    // and a row.
    static const std::vector<Named> all = {DEFLECT_SERVICE_IDS(DEFLECT_NAMED)};
#undef DEFLECT_NAMED
    return all;
}

GPGSIds GPGSIds::FromConfig(const Config& config) {
    GPGSIds ids;
    // An id missing from the configuration stays an empty string; configured names that match no
    // field are ignored.
    for (const Named& named : All())
        if (auto found = config.services.ids.find(named.name); found != config.services.ids.end())
            ids.*named.id = found->second;
    return ids;
}

GPGSIds GPGSIds::Of(const Engine& engine) {
    return FromConfig(engine.config());
}

}  // namespace deflect
