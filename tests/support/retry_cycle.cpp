/*
 * Measures one play-and-retry cycle of a scene and strings copies of such cycles into a long
 * script. A trial run gives the time between two loads, which is rounded to frames and padded to a
 * multiple of six by clicking retry a little later. Repeating then only needs to add up frame
 * counts and move each script by the sum so far.
 */
#include "tests/support/retry_cycle.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "tests/support/dump_reading.h"
#include "tests/support/scripted_run.h"

namespace deflect::testing {
namespace {

constexpr double kFrameRate = 60;
// Six frames at 60 a second last 0.1 s, the same as five fixed steps at 50 a second.
constexpr int kAlignedFrames = 6;
constexpr double kPlayedSeconds = 20;

}  // namespace

void Store(const std::string& data, const StoredSettings& settings) {
    for (const auto& [key, kind, value] : settings) {
        // A failed command marks the test as failed, but the remaining settings are still written.
        const RunResult set = RunDeflect({"settings", "set", key, kind, value, "--data", data});
        EXPECT_EQ(set.exitCode, 0) << set.err;
    }
}

RetryCycle MeasureRetryCycle(const ScratchDir& dir, const std::string& scene,
                             const std::string& actions, double retryAt, const std::string& button,
                             const StoredSettings& settings) {
    const std::filesystem::path data = dir / "cycle-data";
    // Clears what an earlier measurement in the same scratch folder stored, so that each starts
    // from the given settings alone.
    std::filesystem::remove_all(data);
    Store(data.string(), settings);
    dir.Write("cycle.txt", actions + At(retryAt, "click " + button));
    const std::filesystem::path trace = dir / "cycle.jsonl";
    const auto started = std::chrono::steady_clock::now();
    const RunResult run = RunDeflect({"--headless", "--scene", scene, "--data", data.string(),
                                      "--script", (dir / "cycle.txt").string(), "--seconds",
                                      std::to_string(kPlayedSeconds), "--trace", trace.string()});
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::vector<double> loads;
    for (const auto& event : TraceEvents(trace, "scene-loaded"))
        if (event["scene"] == scene) loads.push_back(event["realTime"]);
    EXPECT_GE(loads.size(), 2u) << "the retry reloads " << scene;
    // The first load is the scene's start and the second the retry's. Without a second one the
    // test has already failed above, and 600 merely lets the function finish without reading past
    // the end.
    const int frames =
        loads.size() >= 2 ? static_cast<int>(std::lround((loads[1] - loads[0]) * kFrameRate)) : 600;
    // With 200 frames the remainder is 2 and the wait 4, giving 204 frames, or 3.4 s. The outer
    // remainder turns a wait of 6 into 0 when the count is aligned already, as with 198.
    const int wait = (kAlignedFrames - frames % kAlignedFrames) % kAlignedFrames;
    return {actions + At(retryAt + wait / kFrameRate, "click " + button), frames + wait,
            wall / kPlayedSeconds};
}

std::string RepeatedCycles(const std::vector<RetryCycle>& cycles, int rounds, double& seconds) {
    std::string script;
    int start = 0;
    for (int round = 0; round < rounds; ++round) {
        for (const RetryCycle& cycle : cycles) {
            // Offsets come from a whole frame count, so no rounding piles up over the rounds.
            // Cycles of 204 and 300 frames start at 0 s and 3.4 s, and the next round at 8.4 s.
            script += Shifted(cycle.script, start / kFrameRate);
            start += cycle.frames;
        }
    }
    seconds = start / kFrameRate;
    return script;
}

std::string Shifted(const std::string& script, double offset) {
    std::istringstream lines(script);
    std::string shifted;
    for (std::string line; std::getline(lines, line);) {
        // Lines that do not begin with "at " are dropped from the result.
        if (line.rfind("at ", 0) != 0) continue;
        std::istringstream words(line.substr(3));
        double time = 0;
        words >> time;
        std::string rest;
        std::getline(words, rest);
        // The rest still begins with the blank after the time, and At adds its own. Moved by 3.4,
        // "at 1.5 click X" becomes "at 4.900000 click X". A line must have something after its
        // time, or substr throws.
        shifted += At(time + offset, rest.substr(1));
    }
    return shifted;
}

}  // namespace deflect::testing
