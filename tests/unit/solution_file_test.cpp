/*
 * Checks that a solution's difficulty and seed are read from the comment lines at its top, and
 * that a header written from the two reads back the same.
 */
#include "app/solution_file.h"

#include <gtest/gtest.h>

namespace deflect {
namespace {

// A value counts only if the whole of it is a number in range: "1x", an empty value and difficulty
// 3 give nothing. Windows line ends and a missing last newline do no harm, but a line after the
// first command is not read.
TEST(SolutionFile, TheFirstLinesStateTheDifficultyAndTheSeed) {
    const struct {
        const char* text;
        std::optional<int> difficulty;
        std::optional<uint64_t> seed;
    } cases[] = {
        {"# difficulty: 1\n# seed: 7\nat 1.0 drag 640 360 640 300\n", 1, 7},
        {"# difficulty: 2\r\n# seed: 3\r\n", 2, 3},
        {"# difficulty: 0", 0, std::nullopt},
        {"# difficulty: 1\nat 1.0 drag 640 360 640 300\n", 1, std::nullopt},
        {"# difficulty: 3\n# seed: x\n", std::nullopt, std::nullopt},
        {"# difficulty: 1x\n", std::nullopt, std::nullopt},
        {"# difficulty:\n", std::nullopt, std::nullopt},
        {"at 1.0 drag 640 360 640 300\n# difficulty: 1\n", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SolutionDifficulty(c.text), c.difficulty) << c.text;
        EXPECT_EQ(SolutionSeed(c.text), c.seed) << c.text;
    }
    // The largest 64-bit seed has to survive the round trip, which a signed or floating-point
    // parse would spoil.
    const std::string header = SolutionHeader(2, 18446744073709551615ull);
    EXPECT_EQ(SolutionDifficulty(header), 2);
    EXPECT_EQ(SolutionSeed(header), 18446744073709551615ull);
}

}  // namespace
}  // namespace deflect
