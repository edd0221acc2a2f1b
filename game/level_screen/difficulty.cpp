#include "game/level_screen/difficulty.h"

namespace deflect {

std::optional<float> DifficultyTimeScale(int32_t stored, float normalScale, float easyScale) {
    switch (static_cast<Difficulty>(stored)) {
        case Difficulty::Normal:
            return normalScale;
        case Difficulty::Hard:
            return 1.0f;
        case Difficulty::Easy:
            return easyScale;
    }
    return std::nullopt;
}

std::optional<Difficulty> NextDifficulty(int32_t stored) {
    switch (static_cast<Difficulty>(stored)) {
        case Difficulty::Normal:
            return Difficulty::Hard;
        case Difficulty::Hard:
            return Difficulty::Easy;
        case Difficulty::Easy:
            return Difficulty::Normal;
    }
    return std::nullopt;
}

}  // namespace deflect
