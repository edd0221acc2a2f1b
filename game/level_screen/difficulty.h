#pragma once
// The stored difficulty sets the speed of the whole level through the global time scale; the
// tutorial video plays at the same speed.

#include <cstdint>
#include <optional>

#include "platform/engine/fields.h"

namespace deflect {

class SettingsStore;

enum class Difficulty : int32_t { Normal = 0, Hard = 1, Easy = 2 };

// The time scale of a stored value (Normal when absent); nullopt for a value that is no
// difficulty, which leaves the running scale as it is.
std::optional<float> DifficultyTimeScale(int32_t stored, float normalScale, float easyScale);

// The button's cycle: Normal, Hard, Easy, Normal; nullopt for a value that is no difficulty.
std::optional<Difficulty> NextDifficulty(int32_t stored);

// The three captions of a difficulty button; only the stored difficulty's is shown.
struct DifficultyImages {
    const ObjectRef& normal;
    const ObjectRef& hard;
    const ObjectRef& easy;
};

// Shows the caption of the stored value (Normal when absent); a value that is no difficulty
// changes nothing.
void ShowDifficultyImages(int32_t stored, const DifficultyImages& images);

// The difficulty button: stores the next difficulty and shows its caption; a stored value that
// is no difficulty stays as it is.
void CycleStoredDifficulty(SettingsStore& settings, const DifficultyImages& images);

}  // namespace deflect
