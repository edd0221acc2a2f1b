/*
 * Builds and tears down a real engine over a temporary folder of its own, so a test can write
 * scenes, start one and step frames by hand. The constructor lays out the folders before making
 * the settings store and engine that use them, and scenes must be on disk before Start loads them.
 */
#include "tests/support/test_world.h"

#include <fstream>
#include <random>
#include <stdexcept>

#include "game/components.h"
#include "platform/engine/data_root.h"
#include "platform/log/log.h"

namespace deflect::testing {

TestWorld::TestWorld(Config config) {
    std::random_device device;
    // Two random numbers in the name keep test processes running side by side out of each other's
    // folders.
    root_ = std::filesystem::temp_directory_path() /
            ("deflect-test-" + std::to_string(device()) + std::to_string(device()));
    std::filesystem::create_directories(root_ / "scenes" / "prefabs");
    settings_ = std::make_unique<SqliteSettingsStore>(root_ / "data");
    RegisterComponents();
    engine_ = std::make_unique<Engine>(Engine::Options{root_, 1, std::move(config), root_ / "data"},
                                       *settings_);
    services_ = std::make_unique<RunServices>(*engine_);
    Log::Reset();
    // The sink holds this pointer, so the destructor clears it before anything else goes.
    Trace::SetSink([this](const nlohmann::json& event) { events.push_back(event); });
}

TestWorld::~TestWorld() {
    Trace::SetSink(nullptr);
    // Reverse of construction: the services refer to the engine and the engine to the settings,
    // and all must go before their folder.
    services_.reset();
    engine_.reset();
    settings_.reset();
    // With an error code, a failed removal cannot throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

void TestWorld::WriteScene(const std::string& name, const nlohmann::json& scene) {
    std::ofstream(root_ / "scenes" / (name + ".json")) << scene.dump(2);
}

void TestWorld::WritePrefab(const std::string& name, const nlohmann::json& prefab) {
    std::ofstream(root_ / "scenes" / "prefabs" / (name + ".json")) << prefab.dump(2);
}

void TestWorld::CopyShippedScene(const std::string& name) {
    const std::filesystem::path shipped = FindDataRoot(RunningExecutable());
    const auto options = std::filesystem::copy_options::recursive |
                         std::filesystem::copy_options::overwrite_existing;
    std::filesystem::copy(shipped / "scenes" / (name + ".json"), root_ / "scenes", options);
    std::filesystem::copy(shipped / "scenes" / "prefabs", root_ / "scenes" / "prefabs", options);
    std::filesystem::create_directories(root_ / "assets");
    std::filesystem::copy(shipped / "assets" / "clips", root_ / "assets" / "clips", options);
}

void TestWorld::Start(const std::string& sceneName) {
    engine_->LoadScene(sceneName);
    RunFrames(1);
}

void TestWorld::RunFrames(int frames, double realDelta) {
    for (int i = 0; i < frames; ++i) engine_->RunFrame(realDelta);
}

GameObject& TestWorld::Object(const std::string& name) {
    // The first object matching by name or full path wins; use the path where names repeat.
    for (GameObject* object : engine_->Objects())
        if (object->Name() == name || object->Path() == name) return *object;
    throw std::runtime_error("no object " + name);
}

}  // namespace deflect::testing
