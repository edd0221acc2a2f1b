// Entering a level from the stage select, headless: the press on a card, the frames of its wait
// (the level loads in the background meanwhile), the frame the level takes over and runs its
// first-frame calls. Reported is the work of those frames together (the frame clock is virtual,
// so the 0.8 s wait costs only its frames' work), and the worst single frame among them.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "app/run_services.h"
#include "game/components.h"
#include "game/front_end/bt_enter_stage.h"
#include "platform/engine/data_root.h"
#include "platform/engine/engine.h"
#include "platform/sqlite_settings/sqlite_settings_store.h"

namespace deflect {
namespace {

constexpr double kFrame = 1.0 / 60;

void BM_StageSelectToLevelFirstFrame(benchmark::State& state) {
    const auto data = std::filesystem::temp_directory_path() / "deflect-bench-front-end-entry";
    {
        SqliteSettingsStore settings(data);
        RegisterComponents();
        Engine engine({FindDataRoot(RunningExecutable()), 1, Config{}, data}, settings);
        RunServices services(engine);
        engine.LoadScene("InitialScene");
        engine.RunFrame(kFrame);
        int level = 1;
        double worst = 0;
        for (auto _ : state) {
            engine.LoadScene("StageSelectScene");
            engine.RunFrame(kFrame);
            engine.RunFrame(kFrame);
            const std::string scene = "Level_" + std::to_string(level);
            // The entrance itself, as its button calls it: a fresh installation keeps most closed.
            auto* entrance = engine.Find("BtGoTo:" + scene)->GetComponent<BtEnterStage>();
            double work = 0;
            auto start = std::chrono::steady_clock::now();
            entrance->BtGoToStage();
            while (engine.ActiveScene().name != scene) {
                engine.RunFrame(kFrame);
                const auto end = std::chrono::steady_clock::now();
                const double took = std::chrono::duration<double>(end - start).count();
                worst = std::max(worst, took);
                work += took;
                start = end;
            }
            state.SetIterationTime(work);
            level = level % 30 + 1;
        }
        state.counters["worst_frame_ms"] = worst * 1000;
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_StageSelectToLevelFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace deflect

BENCHMARK_MAIN();
