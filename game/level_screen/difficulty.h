#pragma once
// The stored difficulty sets the speed of the whole level through the global time scale; the
// tutorial video plays at the same speed.

#include <cstdint>
#include <optional>

namespace deflect {

enum class Difficulty : int32_t { Normal = 0, Hard = 1, Easy = 2 };

// The time scale of a stored value (Normal when absent); nullopt for a value that is no
// difficulty, which leaves the running scale as it is.
std::optional<float> DifficultyTimeScale(int32_t stored, float normalScale, float easyScale);

// The button's cycle: Normal, Hard, Easy, Normal; nullopt for a value that is no difficulty.
std::optional<Difficulty> NextDifficulty(int32_t stored);

}  // namespace deflect
