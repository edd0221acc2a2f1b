// The checker, on a level of the test's own where a ball launched straight up falls back onto
// the clear item under a camera that stays put: a short fall stays in view and passes; a long one
// leaves it, and the checker counts the frames it spends out of view and fails the solution for
// them.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/level_fixture.h"
#include "tests/support/run_deflect.h"

namespace deflect::testing {
namespace {

// The cells of the table's row for the level, between its bars.
std::vector<std::string> RowOf(const std::string& table, const std::string& level) {
    const size_t at = table.find("| " + level + " |");
    if (at == std::string::npos) return {};
    const std::string row = table.substr(at, table.find('\n', at) - at);
    std::vector<std::string> cells;
    for (size_t from = 1, bar; (bar = row.find('|', from)) != std::string::npos; from = bar + 1)
        cells.push_back(row.substr(from + 1, bar - from - 2));
    return cells;
}

TEST(Checker, CountsTheFramesWithTheBallOutOfViewAndFailsASolutionThatHasAny) {
    const struct {
        double clearItemY;
        bool outOfView;
    } falls[] = {{-3, false}, {-90, true}};
    for (const auto& fall : falls) {
        // No drags: the script only lasts until the ball is down.
        const LevelFixture shaft(
            "Level_1",
            {LevelFixture::Wall("WallLeft", -6, -45, 100, 90),
             LevelFixture::Wall("WallRight", 0, -45, 100, 90),
             LevelFixture::Bounds(-7, -100, 1, 10), LevelFixture::ClearItem(-3, fall.clearItemY)},
            FixtureMotion{.launch = 0, .cameraFollows = false});
        shaft.WriteSolution("# difficulty: 1\n# seed: 1\nat 8 clock +0s\n");
        const RunResult check =
            RunProgram({DEFLECT_CHECK, "--root", shaft.Root().string(), "Level_1"});
        const std::vector<std::string> row = RowOf(check.out, "Level_1");
        ASSERT_EQ(row.size(), 9u) << check.out << check.err;
        EXPECT_EQ(row[2], "B") << "cleared, with most of the clock left";
        const long framesOut = std::stol(row[8]);
        EXPECT_EQ(framesOut > 0, fall.outOfView) << check.out;
        EXPECT_EQ(check.exitCode, fall.outOfView ? 1 : 0) << check.out;
    }
}

}  // namespace
}  // namespace deflect::testing
