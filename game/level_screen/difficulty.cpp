/*
 * Maps the stored difficulty number to a time scale, to the next choice and to the caption shown.
 * NextDifficulty also serves as the validity check for the functions that show and cycle.
 */
#include "game/level_screen/difficulty.h"

#include "game/rules/settings_keys.h"
#include "platform/engine/object.h"
#include "platform/settings/settings_store.h"

namespace deflect {
namespace {
void Show(const ObjectRef& object, bool shown) {
    if (object) object->SetActive(shown);
}
}  // namespace

std::optional<float> DifficultyTimeScale(int32_t stored, float normalScale, float easyScale) {
    switch (static_cast<Difficulty>(stored)) {
        case Difficulty::Normal:
            return normalScale;
        case Difficulty::Hard:
            return 1.0f;
        case Difficulty::Easy:
            return easyScale;
    }
    // A stored 3, say, ends here: the enum's fixed underlying type lets the cast hold it, and no
    // case matches.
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

void ShowDifficultyImages(int32_t stored, const DifficultyImages& images) {
    // Without this check an unknown value would match no caption and hide all three.
    if (!NextDifficulty(stored)) return;
    const auto difficulty = static_cast<Difficulty>(stored);
    Show(images.normal, difficulty == Difficulty::Normal);
    Show(images.hard, difficulty == Difficulty::Hard);
    Show(images.easy, difficulty == Difficulty::Easy);
}

void CycleStoredDifficulty(SettingsStore& settings, const DifficultyImages& images) {
    // A stored 1 (Hard) gives Easy, so the easy caption is shown and 2 is stored.
    const std::optional<Difficulty> next = NextDifficulty(settings.GetInt(keys::kDifficulty));
    if (!next) return;
    ShowDifficultyImages(static_cast<int32_t>(*next), images);
    settings.SetInt(keys::kDifficulty, static_cast<int32_t>(*next));
}

}  // namespace deflect
