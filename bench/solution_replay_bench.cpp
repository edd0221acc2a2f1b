// The level tools' costs: replaying every shipped solution headless, as the checker does (each
// level from a fresh data folder, set-up included), and a world snapshot's capture and restore,
// which the solver pays for every branch it tries.

#include <benchmark/benchmark.h>

#include <string>

#include "app/solution_file.h"
#include "platform/engine/data_root.h"
#include "platform/engine/world_snapshot.h"
#include "tools/checker/solution_replay.h"
#include "tools/level_run.h"

namespace deflect {
namespace {

void BM_ReplayEverySolution(benchmark::State& state) {
    const auto root = FindDataRoot(RunningExecutable());
    int cleared = 0;
    for (auto _ : state) {
        cleared = 0;
        for (int n = 1; n <= 30; ++n) {
            const std::string level = "Level_" + std::to_string(n);
            cleared += ReplaySolution(level, SolutionFile(root, level)).cleared;
        }
    }
    if (cleared != 30) state.SkipWithError("a solution did not clear its level");
}
BENCHMARK(BM_ReplayEverySolution)->Unit(benchmark::kMillisecond)->UseRealTime();

// range(0): the level (the first opens with a panel that holds it); the last holds every kind
// of piece, the survival scene (0) the most objects.
void BM_WorldSnapshotRoundTrip(benchmark::State& state) {
    const std::string scene =
        state.range(0) == 0 ? "SurvivalMode_0" : "Level_" + std::to_string(state.range(0));
    LevelRun run(scene, 1);
    std::optional<WorldSnapshot> snapshot;
    for (int frame = 0; frame < 600 && !snapshot; ++frame) {
        run.Step();
        if (frame > 60) snapshot = WorldSnapshot::Capture(run.engine());
    }
    if (!snapshot) {
        state.SkipWithError("no moment to capture");
        return;
    }
    for (auto _ : state) {
        std::optional<WorldSnapshot> again = WorldSnapshot::Capture(run.engine());
        snapshot->Restore(run.engine());
        benchmark::DoNotOptimize(again);
    }
}
BENCHMARK(BM_WorldSnapshotRoundTrip)->Arg(2)->Arg(30)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace deflect

BENCHMARK_MAIN();
