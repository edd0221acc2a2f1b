#pragma once
// How much time a run will have left at the clear, guessed from where the ball is: the time
// left now, plus three seconds for each time item still worth the detour, less the travel along
// the map's shortest ways at the speed a ball keeps between rebounds. Every order of the
// remaining items is weighed, so the guess rises with each step along a good route.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/engine/math.h"

namespace deflect {

class LevelMap;

class RouteEstimate {
public:
    // travelSpeed: world units per scaled second.
    RouteEstimate(const LevelMap& map, float travelSpeed);

    // Seconds that the rest of the run adds to the time left (negative: it costs them), for a
    // ball at from that has taken the items in the mask.
    double Gain(Vec2 from, uint32_t taken) const;
    // The time item that way goes to first; empty when it goes straight to the clear item.
    std::optional<size_t> NextItem(Vec2 from, uint32_t taken) const;

private:
    struct Way {
        double gain;
        std::optional<size_t> firstItem;
    };
    Way Best(Vec2 from, uint32_t taken) const;
    // Items beyond the first this many in scene order are left out of the routes.
    static constexpr size_t kMostItems = 12;
    double GainFromItem(size_t item, uint32_t taken) const;

    const LevelMap& map_;
    double speed_;
    size_t count_;
    std::vector<std::vector<double>> between_;  // seconds from item i to item j
    std::vector<double> toGoal_;                // seconds from item i to the goal
    mutable std::vector<double> memo_;          // GainFromItem by (taken, item)
    mutable std::vector<uint8_t> known_;
};

}  // namespace deflect
