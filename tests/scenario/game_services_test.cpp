#include <filesystem>

#include <gtest/gtest.h>

#include "tests/support/run_deflect.h"

namespace deflect::testing {
namespace {

using nlohmann::json;

// A basic level whose time runs out with the ball alive: the countdown unlocks the time-out
// achievement, on every platform.
constexpr const char* kTimeOutLevel = R"({"name": "Level_12", "objects": [
  {"name": "Player", "tag": "Players", "components": [
    {"type": "CircleCollider", "radius": 0.15}, {"type": "MovingBody"},
    {"type": "Player", "gravity": 0, "timeLimitReference": "@TextTimeLeft"}]},
  {"name": "StartHole", "components": [
    {"type": "StartHole", "lrStartSpeed": 0, "playerReference": "@Player"}]},
  {"prefab": "TextTimeLeft", "name": "TextTimeLeft", "components": [
    {"type": "TimeLimit", "playerReference": "@Player", "playerScriptReference": "@Player"}]}
]})";

RunResult RunLevel(const ScratchDir& dir, const std::string& config) {
    dir.Write("Level_12.json", kTimeOutLevel);
    dir.Write("c.toml", config);
    return RunDeflect({"--headless", "--scene-file", (dir / "Level_12.json").string(), "--config",
                       (dir / "c.toml").string(), "--seconds", "20", "--data",
                       (dir / "data").string(), "--dump", (dir / "d.json").string()});
}

struct PlatformCase {
    std::string platform;
    bool cloudKept;
};

class TimeOutUnlock : public ::testing::TestWithParam<PlatformCase> {};

TEST_P(TimeOutUnlock, IsACallOnTheClientWhileOnlyAndroidKeepsACloud) {
    ScratchDir dir;
    const RunResult run = RunLevel(dir, "platform = \"" + GetParam().platform + "\"\n");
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
    const RunResult run =
        RunLevel(dir, "platform = \"android\"\n[services]\nleaderboard_seed = \"" + seed + "\"\n");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, "deflect: " + seed + ": cannot read the leaderboard seed file\n");
}

TEST(GameServicesConfiguration, AnIdOfTheWrongLengthStopsTheRun) {
    ScratchDir dir;
    const RunResult run = RunLevel(dir, "[services.ids]\nachievement_niche = \"CgkI\"\n");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("services.ids.achievement_niche: 'CgkI' is not 18 characters long"),
              std::string::npos)
        << run.err;
}

}  // namespace
}  // namespace deflect::testing
