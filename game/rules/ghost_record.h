#pragma once
// The ghost of a level's best clear as the data folder keeps it: the time the clear left and the
// ball's place after every fixed step from the launch to the clear, as text:
//
//   deflect ghost 1
//   time-left 39.98341
//   steps 2
//   -4.96 -2.8
//   -4.92 -2.61
//
// The reader takes any bytes, a damaged or foreign file included, and says what is wrong with
// them rather than failing.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"

namespace deflect {

struct GhostRecord {
    float timeLeft = 0;
    std::vector<Vec2> steps;
    friend bool operator==(const GhostRecord&, const GhostRecord&) = default;
};

// Twenty minutes of steps: more than any level's time allows, few enough to hold.
inline constexpr std::size_t kMostGhostSteps = 50 * 60 * 20;

std::string GhostText(const GhostRecord& record);

struct GhostReading {
    std::optional<GhostRecord> record;
    std::string problem;  // why there is none; empty when read
};

GhostReading ReadGhostText(std::string_view text);

}  // namespace deflect
