/*
 * Turns map distances into seconds once, then finds the best order of the remaining items by
 * recursion over the item the ball is at and the set taken. Each such pair is worked out once and
 * remembered, so later queries mostly add the first leg from the ball. Higher gains are better,
 * and a missing way counts as a huge loss.
 */
#include "tools/solver/route_estimate.h"

#include <algorithm>

#include "tools/solver/level_map.h"

namespace deflect {
namespace {
constexpr double kItemSeconds = 3;
constexpr double kNoWay = -1e9;
}  // namespace

RouteEstimate::RouteEstimate(const LevelMap& map, float travelSpeed)
    : map_(map), speed_(travelSpeed), count_(std::min(map.items().size(), kMostItems)) {
    between_.assign(count_, std::vector<double>(count_, kNoWay));
    toGoal_.assign(count_, kNoWay);
    const auto seconds = [this](float distance) {
        return distance >= LevelMap::kUnreachable ? -kNoWay : distance / speed_;
    };
    for (size_t i = 0; i < count_; ++i) {
        toGoal_[i] = seconds(map.DistanceToGoal(map.ItemPlace(i)));
        for (size_t j = 0; j < count_; ++j)
            between_[i][j] = seconds(map.DistanceToItem(j, map.ItemPlace(i)));
    }
    // One slot for each pair of item and mask: 3 items need 3 * 8 = 24.
    memo_.assign(count_ << count_, 0);
    known_.assign(count_ << count_, 0);
}

double RouteEstimate::GainFromItem(size_t item, uint32_t taken) const {
    const size_t key = static_cast<size_t>(taken) * count_ + item;
    if (known_[key]) return memo_[key];
    // Going straight to the clear item is the baseline. If that takes 5 s, while another item 1 s
    // away lies 2 s from the clear item, the detour gives 3 - 1 - 2 = 0 and beats -5.
    double best = -toGoal_[item];
    for (size_t next = 0; next < count_; ++next) {
        if (taken & (1u << next)) continue;
        best = std::max(
            best, kItemSeconds - between_[item][next] + GainFromItem(next, taken | (1u << next)));
    }
    known_[key] = 1;
    memo_[key] = best;
    return best;
}

RouteEstimate::Way RouteEstimate::Best(Vec2 from, uint32_t taken) const {
    // Drops the bits of items past count_, which would index outside the memo.
    taken &= (1u << count_) - 1;
    const float toGoal = map_.DistanceToGoal(from);
    Way best{toGoal >= LevelMap::kUnreachable ? kNoWay : -toGoal / speed_, std::nullopt};
    for (size_t next = 0; next < count_; ++next) {
        if (taken & (1u << next)) continue;
        const float distance = map_.DistanceToItem(next, from);
        if (distance >= LevelMap::kUnreachable) continue;
        const double gain =
            kItemSeconds - distance / speed_ + GainFromItem(next, taken | (1u << next));
        if (gain > best.gain) best = {gain, next};
    }
    return best;
}

double RouteEstimate::Gain(Vec2 from, uint32_t taken) const {
    return Best(from, taken).gain;
}

std::optional<size_t> RouteEstimate::NextItem(Vec2 from, uint32_t taken) const {
    return Best(from, taken).firstItem;
}

}  // namespace deflect
