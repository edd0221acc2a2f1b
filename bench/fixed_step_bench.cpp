// One fixed step of a real scene through the engine: the ball's own motion step and the contact
// and trigger reports over 60 colliders (boxes, triangles, circles; half of them triggers) that
// its path sweeps through.

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>

#include <nlohmann/json.hpp>

#include "game/ball/player.h"
#include "game/components.h"
#include "platform/engine/engine.h"
#include "platform/sqlite_settings/sqlite_settings_store.h"

namespace deflect {
namespace {
using nlohmann::json;

json Collider(int index) {
    json collider;
    if (index % 3 == 0) collider = {{"type", "BoxCollider"}, {"size", {0.8, 0.4}}};
    if (index % 3 == 1)
        collider = {{"type", "PolygonCollider"}, {"points", {{-0.4, -0.3}, {0.4, -0.3}, {0, 0.4}}}};
    if (index % 3 == 2) collider = {{"type", "CircleCollider"}, {"radius", 0.3}};
    collider["isTrigger"] = index % 2 == 0;
    return collider;
}

json FieldScene() {
    json objects = json::array();
    objects.push_back({{"name", "Player"},
                       {"tag", "Players"},
                       {"components",
                        {{{"type", "CircleCollider"}, {"radius", 0.15}},
                         {{"type", "MovingBody"}},
                         {{"type", "Player"}}}}});
    for (int i = 0; i < 60; ++i)
        objects.push_back({{"name", "Thing" + std::to_string(i)},
                           {"position", {1.5 * (i % 10), 1.4 * (i / 10)}},
                           {"rotation", 15 * i},
                           {"components", {Collider(i)}}});
    return {{"objects", objects}};
}

// A slow figure over the whole field, so pairs keep starting and ending.
Vec3 PathPoint(int step) {
    const float t = 2 * std::numbers::pi_v<float> * static_cast<float>(step % 4096) / 4096;
    return {6.75f + 7.5f * std::sin(3 * t), 3.5f + 4 * std::sin(2 * t + 0.5f), 0};
}

void BM_EngineFixedStep(benchmark::State& state) {
    const auto root = std::filesystem::temp_directory_path() / "deflect-bench-fixed-step";
    std::filesystem::create_directories(root / "scenes");
    std::ofstream(root / "scenes" / "Field.json") << FieldScene().dump();
    {
        SqliteSettingsStore settings(root / "data");
        RegisterComponents();
        Engine engine({root, 1, Config{}, root / "data"}, settings);
        engine.LoadScene("Field");
        engine.RunFrame(0);
        engine.Find("Player")->SetPosition(PathPoint(0));
        Player& ball = *engine.Find("Player")->GetComponent<Player>();
        ball.isGravityExistent = true;
        // Frames of `steps` fixed steps each; the figure is per fixed step, so a long frame
        // shows the step alone and a one-step frame adds the frame's own calls.
        const int steps = static_cast<int>(state.range(0));
        int step = 0;
        for (auto _ : state) {
            ball.speedVector = (PathPoint(step + steps) - PathPoint(step)) * (1.0f / steps);
            engine.RunFrame(Time::kFixedStep * steps);
            step += steps;
        }
        state.counters["per_step"] = benchmark::Counter(
            static_cast<double>(state.iterations()) * steps,
            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_EngineFixedStep)->Arg(1)->Arg(16);

}  // namespace
}  // namespace deflect

BENCHMARK_MAIN();
