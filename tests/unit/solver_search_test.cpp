// The solver's search on levels of the test's own: its best is the clear with the most time left
// of all it found, and it keeps no clear that comes later than a replay of its script would run
// (one second past the last line).

#include <algorithm>
#include <regex>

#include <gtest/gtest.h>

#include "platform/headless/headless_runner.h"
#include "tests/support/level_fixture.h"
#include "tools/checker/solution_replay.h"
#include "tools/solver/solver.h"

namespace deflect {
namespace {
using testing::FixtureMotion;
using testing::LevelFixture;

// Replays the solution's script as the checker does and returns the time it left.
float Replayed(const LevelFixture& level, const SolverOptions& options, const Solution& best) {
    const SolutionReplay replay = ReplaySolution(
        level.Scene(),
        level.WriteSolution(SolutionScript(best, options.difficulty, options.seed, "")),
        level.Root());
    EXPECT_TRUE(replay.cleared);
    return replay.timeLeft;
}

TEST(SolverSearch, KeepsTheClearWithTheMostTimeLeftOfAllItFound) {
    // A room over needles, the clear item on the far side of a needle post.
    const LevelFixture room("Level_1",
                            {LevelFixture::Needles("NeedleFloor", 1, -5, 18, 0.4),
                             LevelFixture::Wall("WallLeft", -8, 0.5, 11, 90),
                             LevelFixture::Wall("WallRight", 10, 0.5, 11, 90),
                             LevelFixture::Wall("WallCeiling", 1, 6, 18, 0),
                             LevelFixture::Needles("Post", 2, -3, 0.6, 4),
                             LevelFixture::Bounds(-9, -6, 11, 7), LevelFixture::ClearItem(6, -2)});
    SolverOptions options;
    options.cpuSeconds = 20;
    options.beamWidths = {4, 16};
    options.dataRoot = room.Root();
    std::vector<float> found;
    options.progress = [&found](const std::string& line) {
        std::smatch match;
        if (std::regex_search(line, match, std::regex("^clear: ([0-9.]+) s left")))
            found.push_back(std::stof(match[1]));
    };
    const SolverReport report = SolveLevel(room.Scene(), options);
    ASSERT_TRUE(report.best);
    ASSERT_GE(found.size(), 2u) << "more than one clear to choose from";
    EXPECT_NEAR(report.best->timeLeft, *std::max_element(found.begin(), found.end()), 0.005);
    EXPECT_FLOAT_EQ(Replayed(room, options, *report.best), report.best->timeLeft);
}

TEST(SolverSearch, KeepsNoClearThatComesLaterThanAReplayRuns) {
    // No gravity, and drags only up, down, left and right: the ball rises and falls between a
    // floor and a ceiling until a drag turns it right, seconds from the clear item, and any later
    // drag turns it off that line again. A script whose last drag is that one ends before the
    // ball gets there: the clear to keep turns it back onto the line a last time near the item.
    const LevelFixture corridor(
        "Level_1",
        {LevelFixture::Wall("WallFloor", 12, -4, 36, 0),
         LevelFixture::Wall("WallCeiling", 12, 1, 36, 0),
         LevelFixture::Wall("WallLeft", -6, -1.5, 5, 90),
         LevelFixture::Wall("WallRight", 30, -1.5, 5, 90), LevelFixture::Bounds(-7, -5, 31, 2),
         LevelFixture::ClearItem(26, -1.5)},
        FixtureMotion{.gravity = 0, .launch = 0});
    SolverOptions options;
    options.cpuSeconds = 20;
    options.beamWidths = {4, 16};
    options.directions = 4;
    options.rolloutFrames = 400;  // far enough to see the clear after a single drag
    options.dataRoot = corridor.Root();
    const SolverReport report = SolveLevel(corridor.Scene(), options);
    ASSERT_TRUE(report.best);
    ASSERT_FALSE(report.best->drags.empty());
    EXPECT_LE(report.best->clearFrame - report.best->drags.back().frame,
              HeadlessRunner::kFramesPerSecond);
    EXPECT_FLOAT_EQ(Replayed(corridor, options, *report.best), report.best->timeLeft);
}

}  // namespace
}  // namespace deflect
