// Survival mode played for long, as a player who cannot put it down: the shipped survival
// solution, which keeps the ball on the course for five minutes, and a run that dies and is
// retried from the death panel over and over. The sanitizer build's LeakSanitizer checks
// each end; bench/long_survival.sh plays a whole hour of each and reports resident memory.

#include <string>

#include <gtest/gtest.h>

#include "tests/support/dump_reading.h"
#include "tests/support/retry_cycle.h"
#include "tests/support/run_deflect.h"
#include "tests/support/scripted_run.h"

namespace deflect::testing {
namespace {

constexpr double kMinutes = 5;
const StoredSettings kSurvivalOpen = {{"Difficulty", "int", "1"},
                                      {"SaveData", "string", "stamp_1:A"}};

RunResult PlaySurvival(const ScratchDir& dir, const std::string& script, double seconds) {
    Store((dir / "data").string(), kSurvivalOpen);
    dir.Write("s.txt", script);
    // The seed of the solution's survival draws.
    return RunDeflect({"--headless", "--scene", "SurvivalMode_0", "--data", (dir / "data").string(),
                       "--script", (dir / "s.txt").string(), "--seconds", std::to_string(seconds),
                       "--seed", "1", "--dump", (dir / "d.json").string(), "--trace",
                       (dir / "t.jsonl").string()});
}

TEST(LongRun, SurvivalKeptAliveForFiveMinutesEndsCleanly) {
    ScratchDir dir;
    const std::string script = ReadText(std::filesystem::path(DEFLECT_SOURCE_DIR) /
                                        "scenes/solutions/SurvivalMode_0.script");
    const RunResult run = PlaySurvival(dir, script, kMinutes * 60);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(TraceEvents(dir / "t.jsonl", "death").empty()) << "the ball lives all along";
    const nlohmann::json dump = dir.ReadJson("d.json");
    const auto& countdown = DumpedFields(dump, "TextTimeLeft", "TimeLimit");
    EXPECT_GT(countdown["timelimit"].get<double>(), kMinutes * 60 - 10) << "the score counts on";
}

TEST(LongRun, SurvivalDiedAndRetriedForFiveMinutesEndsCleanly) {
    ScratchDir dir;
    const RetryCycle cycle = MeasureRetryCycle(dir, "SurvivalMode_0", "", 6 + 0.5 / 60,
                                               "BtRetryOfPanelDeath", kSurvivalOpen);
    const int rounds = static_cast<int>(kMinutes * 60 * 60 / cycle.frames);
    double seconds = 0;
    const std::string script = RepeatedCycles({cycle}, rounds, seconds);
    const RunResult run = PlaySurvival(dir, script, seconds);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(TraceEvents(dir / "t.jsonl", "death").size(), static_cast<size_t>(rounds));
}

}  // namespace
}  // namespace deflect::testing
