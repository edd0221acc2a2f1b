#include "app/solution_file.h"

#include <gtest/gtest.h>

namespace deflect {
namespace {

TEST(SolutionFile, TheFirstLineStatesTheDifficulty) {
    const struct {
        const char* text;
        std::optional<int> difficulty;
    } cases[] = {
        {"# difficulty: 1\nat 1.0 drag 640 360 640 300\n", 1},
        {"# difficulty: 2\r\n", 2},
        {"# difficulty: 0", 0},
        {"# difficulty: 3\n", std::nullopt},
        {"# difficulty: 1x\n", std::nullopt},
        {"# difficulty:\n", std::nullopt},
        {"at 1.0 drag 640 360 640 300\n# difficulty: 1\n", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(SolutionDifficulty(c.text), c.difficulty) << c.text;
    EXPECT_EQ(SolutionDifficulty(SolutionHeader(2)), 2);
}

}  // namespace
}  // namespace deflect
