/*
 * Compares the touching pairs of two steps and writes out what changed. Both lists have to be
 * sorted by key, so that a single walk through them side by side tells new, kept and lost pairs
 * apart. Events are appended in key order.
 */
#include "platform/physics/contact_pairs.h"

#include <algorithm>

namespace deflect {
namespace {

void Started(const ContactPair& p, std::vector<ContactEvent>& out) {
    if (!p.trigger) {
        out.push_back({ContactEventType::ContactBegin, p.a, p.b});
        return;
    }
    out.push_back({ContactEventType::TriggerEnter, p.a, p.b});
    out.push_back({ContactEventType::TriggerStay, p.a, p.b});
}

void Kept(const ContactPair& p, std::vector<ContactEvent>& out) {
    if (p.trigger) out.push_back({ContactEventType::TriggerStay, p.a, p.b});
}

void Ended(const ContactPair& p, std::vector<ContactEvent>& out) {
    if (p.trigger) out.push_back({ContactEventType::TriggerExit, p.a, p.b});
}

}  // namespace

// The key holds a in its high 32 bits, so pairs sort by a first and then by b.
void SortPairs(std::vector<ContactPair>& pairs) {
    std::sort(pairs.begin(), pairs.end(),
              [](const ContactPair& l, const ContactPair& r) { return l.Key() < r.Key(); });
}

void AppendPairChanges(const std::vector<ContactPair>& previous,
                       const std::vector<ContactPair>& current, std::vector<ContactEvent>& out) {
    auto was = previous.begin();
    auto now = current.begin();
    while (was != previous.end() || now != current.end()) {
        // The smaller key is missing from the other list: with previous keys 1, 3 and current keys
        // 2, 3, pair 1 ends, 2 starts and 3 is kept.
        if (now == current.end() || (was != previous.end() && was->Key() < now->Key())) {
            Ended(*was++, out);
        } else if (was == previous.end() || now->Key() < was->Key()) {
            Started(*now++, out);
        } else {
            Kept(*now, out);
            ++was, ++now;
        }
    }
}

}  // namespace deflect
