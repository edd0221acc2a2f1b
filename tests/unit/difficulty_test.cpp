/*
 * Checks the time scale that each stored difficulty gives and the difficulty the button moves to
 * next, with no result for the unknown values tried.
 */
#include "game/level_screen/difficulty.h"

#include <gtest/gtest.h>

namespace deflect {
namespace {

TEST(Difficulty, EachStoredValueHasItsTimeScaleAndOthersLeaveItAlone) {
    const struct {
        int32_t stored;
        std::optional<float> scale;
    } cases[] = {{0, 0.7f}, {1, 1.0f}, {2, 0.5f}, {3, std::nullopt}, {-1, std::nullopt}};
    // Stored 0 returns the second argument, 2 the third, and 1 a fixed 1.0.
    for (const auto& c : cases)
        EXPECT_EQ(DifficultyTimeScale(c.stored, 0.7f, 0.5f), c.scale) << c.stored;
}

TEST(Difficulty, TheButtonCyclesNormalHardEasy) {
    EXPECT_EQ(NextDifficulty(0), Difficulty::Hard);
    EXPECT_EQ(NextDifficulty(1), Difficulty::Easy);
    EXPECT_EQ(NextDifficulty(2), Difficulty::Normal);
    EXPECT_EQ(NextDifficulty(5), std::nullopt);
}

}  // namespace
}  // namespace deflect
