#pragma once
// The basic levels: how many there are, the seconds each scene starts with (survival's starting
// score among them) and the seconds left from which a clear grades B and A.

#include <span>
#include <string_view>

namespace deflect::content {

inline constexpr int kNumberOfStages = 30;

struct StartingTime {
    std::string_view scene;
    float seconds;
};
std::span<const StartingTime> StartingTimes();

struct GradeThresholds {
    std::string_view scene;
    float bFrom;
    float aFrom;
};
// Entry k is Level_k's; entry 0 the prototype scene's.
std::span<const GradeThresholds> GradeThresholdsOfLevels();

}  // namespace deflect::content
