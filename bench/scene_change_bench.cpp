// A scene change headless: unload the level, load the next, up to its first frame. Reported as
// the median (Google Benchmark's statistics over repetitions) and the worst single change.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "app/run_services.h"
#include "game/components.h"
#include "platform/engine/data_root.h"
#include "platform/engine/engine.h"
#include "platform/sqlite_settings/sqlite_settings_store.h"

namespace deflect {
namespace {

void BM_SceneChange(benchmark::State& state) {
    const auto data = std::filesystem::temp_directory_path() / "deflect-bench-scene-change";
    {
        SqliteSettingsStore settings(data);
        RegisterComponents();
        Engine engine({FindDataRoot(RunningExecutable()), 1, Config{}, data}, settings);
        RunServices services(engine);
        engine.LoadScene("Level_1");
        engine.RunFrame(1.0 / 60);
        int next = 2;
        double worst = 0;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            engine.LoadScene("Level_" + std::to_string(next));
            // The load takes effect at the start of the frame, whose first-frame calls follow.
            engine.RunFrame(1.0 / 60);
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            worst = std::max(worst, took.count());
            next = next % 30 + 1;
        }
        state.counters["worst_ms"] = worst * 1000;
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_SceneChange)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace deflect

BENCHMARK_MAIN();
