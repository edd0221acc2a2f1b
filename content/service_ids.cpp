/*
 * Expands the header's list into a constant table, pairing each name as text with its id.
 */
#include "content/service_ids.h"

#include <array>

namespace deflect::content {

std::span<const ServiceId> ServiceIds() {
#define DEFLECT_ENTRY(name, id) ServiceId{#name, id},
    static constexpr std::array kIds = {DEFLECT_SERVICE_IDS(DEFLECT_ENTRY)};
#undef DEFLECT_ENTRY
    return kIds;
}

}  // namespace deflect::content
