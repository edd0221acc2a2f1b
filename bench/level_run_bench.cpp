// A whole level played headless with rendering off, from the launch to the clear, replaying the
// level's scripted solution: how many simulated seconds pass per second of wall clock. And the
// cost of one fixed step with the level's mechanisms running.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/run_services.h"
#include "game/ball/player.h"
#include "game/components.h"
#include "platform/automation/script_runner.h"
#include "platform/engine/data_root.h"
#include "platform/engine/engine.h"
#include "platform/headless/headless_runner.h"
#include "platform/sqlite_settings/sqlite_settings_store.h"

namespace deflect {
namespace {

// One run's world: a fresh data folder, the real settings store and services.
struct Run {
    explicit Run(const std::string& level) {
        settings.SetInt("Difficulty", 1);
        RegisterComponents();
        // As `deflect --scene` starts it, the first scene and then the level in its place, so
        // the solution's lines fall on the frames they were found on.
        engine.app().firstSceneOverride = level;
        engine.LoadScene("InitialScene");
    }
    ~Run() { std::filesystem::remove_all(Data()); }
    static std::filesystem::path Data() {
        return std::filesystem::temp_directory_path() / "deflect-bench-level-run";
    }
    SqliteSettingsStore settings{Data()};
    Engine engine{{FindDataRoot(RunningExecutable()), 1, Config{}, Data()}, settings};
    RunServices services{engine};
};

// range(1): 1 counts the whole run, set-up included (a new data folder and settings store, the
// services, reading the scenes on the first two frames); 0 counts the play from the launch on,
// that is every frame after the level's first.
// The first scene's frame and the level's first.
constexpr int kSetUpFrames = 2;

void BM_LevelFromLaunchToClear(benchmark::State& state) {
    const std::string level = "Level_" + std::to_string(state.range(0));
    const bool withSetUp = state.range(1) == 1;
    const auto solution = FindDataRoot(RunningExecutable()) / "scenes" / "solutions" /
                          (level + ".script");
    const Script script = ReadScriptFile(solution);
    double simulated = 0;
    for (auto _ : state) {
        if (!withSetUp) state.PauseTiming();
        auto run = std::make_unique<Run>(level);
        ScriptRunner lines(run->engine, script);
        HeadlessRunner runner(run->engine, &lines);
        const long frames = HeadlessRunner::FrameCount(std::nullopt, &script);
        if (!withSetUp) {
            runner.Run(kSetUpFrames);
            state.ResumeTiming();
        }
        runner.Run(frames);
        if (!withSetUp) state.PauseTiming();
        const Player& ball = *run->engine.Find("Player")->GetComponent<Player>();
        if (ball.isGravityExistent || !ball.isPlayerAlive) state.SkipWithError("not cleared");
        simulated += run->engine.time().realtimeSinceStartup -
                     (withSetUp ? 0 : kSetUpFrames * HeadlessRunner::kFrameSeconds);
        run.reset();
        if (!withSetUp) state.ResumeTiming();
    }
    state.counters["simulated_per_wall"] =
        benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LevelFromLaunchToClear)
    ->ArgsProduct({{1, 2}, {0, 1}})
    ->ArgNames({"level", "setUp"})
    ->Unit(benchmark::kMillisecond);

// Fixed steps with the ball in play and every mechanism of the level at work.
void BM_LevelFixedStep(benchmark::State& state) {
    Run run("Level_" + std::to_string(state.range(0)));
    // Past the launch: the ball is in play from here.
    for (int frame = 0; frame < 60; ++frame) run.engine.RunFrame(HeadlessRunner::kFrameSeconds);
    Player& ball = *run.engine.Find("Player")->GetComponent<Player>();
    const Vec3 start = ball.gameObject().Position();
    constexpr int kSteps = 16;
    for (auto _ : state) {
        // Keep the ball in play and in the level: no clear, no death, no falling away.
        ball.isPlayerAlive = true;
        ball.isGravityExistent = true;
        ball.speedVector = {0.05f, 0, 0};
        ball.gameObject().SetPosition(start);
        run.engine.RunFrame(Time::kFixedStep * kSteps);
    }
    state.counters["per_step"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kSteps,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LevelFixedStep)->Arg(1)->Arg(2);

}  // namespace
}  // namespace deflect

BENCHMARK_MAIN();
