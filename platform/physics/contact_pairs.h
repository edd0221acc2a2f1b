#pragma once
// The set of touching pairs seen in one step, and the events that telling two such sets apart
// gives.

#include <cstdint>
#include <vector>

#include "platform/physics/contact_types.h"

namespace deflect {

struct ContactPair {
    ColliderId a;  // the moving one (the lower id when both move)
    ColliderId b;
    bool trigger;
    uint64_t Key() const { return (uint64_t{a} << 32) | b; }
};

void SortPairs(std::vector<ContactPair>& pairs);

// Both sets sorted by key. New solid pairs begin; new trigger pairs enter and stay; kept
// trigger pairs stay; lost trigger pairs exit; lost solid pairs say nothing.
void AppendPairChanges(const std::vector<ContactPair>& previous,
                       const std::vector<ContactPair>& current, std::vector<ContactEvent>& out);

}  // namespace deflect
