// The probe over every shipped level and survival, at Hard and at Easy: seeded random and
// exploring drags never let a ball out of its level's bounds or into a wall, every run ends in a
// clear, a death or the probe's time-out, and the camera never loses the ball in play.

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/run_deflect.h"

#if defined(__SANITIZE_ADDRESS__)
#define DEFLECT_PROBE_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DEFLECT_PROBE_SANITIZED 1
#endif
#endif

namespace deflect::testing {
namespace {

// A few hundred runs a level; the sanitizer build, tens of times slower, plays a handful.
#ifdef DEFLECT_PROBE_SANITIZED
constexpr int kRunsPerDifficulty = 8;
#else
constexpr int kRunsPerDifficulty = 150;
#endif

// The table's row for the level, split at its bars.
std::vector<std::string> Row(const std::string& table, const std::string& level) {
    std::istringstream lines(table);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("| " + level + " |", 0) != 0) continue;
        std::vector<std::string> cells;
        std::istringstream parts(line.substr(1));
        for (std::string cell; std::getline(parts, cell, '|');)
            cells.push_back(cell.substr(1, cell.size() - 2));
        return cells;
    }
    return {};
}

class Probe : public ::testing::TestWithParam<std::string> {};

TEST_P(Probe, NothingEscapesNorGetsIntoAWallAndEveryRunEnds) {
    const std::string& level = GetParam();
    for (const char* difficulty : {"1", "2"}) {
        const RunResult probe =
            RunProgram({DEFLECT_PROBE, level, "--runs", std::to_string(kRunsPerDifficulty),
                        "--difficulty", difficulty, "--seed", "1", "--fail-out-of-view"});
        const std::vector<std::string> row = Row(probe.out, level);
        ASSERT_EQ(row.size(), 9u) << probe.out << probe.err;
        // level, runs, clears, deaths, time-outs, escapes, inside a wall, unfinished, out of view
        EXPECT_EQ(row[1], std::to_string(kRunsPerDifficulty));
        EXPECT_EQ(row[5], "0") << level << " at difficulty " << difficulty << ": escapes";
        EXPECT_EQ(row[6], "0") << level << " at difficulty " << difficulty << ": inside a wall";
        EXPECT_EQ(row[7], "0") << level << " at difficulty " << difficulty << ": unfinished";
        EXPECT_EQ(row[8], "0") << level << " at difficulty " << difficulty << ": out of view";
        EXPECT_EQ(probe.exitCode, 0) << probe.out;
    }
}

std::vector<std::string> EveryScene() {
    std::vector<std::string> scenes;
    for (int n = 1; n <= 30; ++n) scenes.push_back("Level_" + std::to_string(n));
    scenes.push_back("SurvivalMode_0");
    return scenes;
}

INSTANTIATE_TEST_SUITE_P(EveryScene, Probe, ::testing::ValuesIn(EveryScene()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace deflect::testing
