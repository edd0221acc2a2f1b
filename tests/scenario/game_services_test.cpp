/*
 * Runs the game binary through RunTimeOutLevel with a few lines of configuration and checks what
 * reaches the game services. The dump `d.json` and the data folder, both in a scratch directory,
 * show the outcome: the achievement call is the same on both platforms, while the cloud database
 * exists on Android alone. Two more runs pass bad service settings and expect exit code 2 with an
 * error naming the culprit.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "tests/support/run_deflect.h"
#include "tests/support/time_out_level.h"

namespace deflect::testing {
namespace {

using nlohmann::json;

struct PlatformCase {
    std::string platform;
    bool cloudKept;
};

class TimeOutUnlock : public ::testing::TestWithParam<PlatformCase> {};

TEST_P(TimeOutUnlock, IsACallOnTheClientWhileOnlyAndroidKeepsACloud) {
    ScratchDir dir;
    const RunResult run = RunTimeOutLevel(dir, "platform = \"" + GetParam().platform + "\"\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(dir.ReadJson("d.json")["services"],
              json::array({{{"op", "UnlockAchievement"}, {"id", "achievement_time_out"}}}));
    EXPECT_EQ(std::filesystem::exists(dir / "data" / "cloud.sqlite3"), GetParam().cloudKept);
}

INSTANTIATE_TEST_SUITE_P(Platforms, TimeOutUnlock,
                         ::testing::Values(PlatformCase{"android", true},
                                           PlatformCase{"desktop", false}));

TEST(GameServicesConfiguration, AnUnreadableLeaderboardSeedStopsTheRun) {
    ScratchDir dir;
    const std::string seed = (dir / "missing.json").string();
    const RunResult run = RunTimeOutLevel(
        dir, "platform = \"android\"\n[services]\nleaderboard_seed = \"" + seed + "\"\n");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, "deflect: " + seed + ": cannot read the leaderboard seed file\n");
}

TEST(GameServicesConfiguration, AnIdOfTheWrongLengthStopsTheRun) {
    ScratchDir dir;
    const RunResult run = RunTimeOutLevel(dir, "[services.ids]\nachievement_niche = \"CgkI\"\n");
    EXPECT_EQ(run.exitCode, 2);
    // 'CgkI' has 4 characters where 18 are required; the search pins this part of the message and
    // leaves the rest free.
    EXPECT_NE(run.err.find("services.ids.achievement_niche: 'CgkI' is not 18 characters long"),
              std::string::npos)
        << run.err;
}

}  // namespace
}  // namespace deflect::testing
