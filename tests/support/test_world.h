#pragma once
// A real engine over a real settings store and the run's real (emulated) services, in a fresh
// temporary folder, with scenes written by the test itself.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/run_services.h"
#include "platform/engine/engine.h"
#include "platform/log/trace.h"
#include "platform/sqlite_settings/sqlite_settings_store.h"

namespace deflect::testing {

class TestWorld {
public:
    explicit TestWorld(Config config = {});
    ~TestWorld();

    // Writes scenes/NAME.json under the world's data root.
    void WriteScene(const std::string& name, const nlohmann::json& scene);
    void WritePrefab(const std::string& name, const nlohmann::json& prefab);
    // Copies a scene the game ships, with every prefab and the video clips, under the root.
    void CopyShippedScene(const std::string& name);
    std::filesystem::path Root() const { return root_; }

    // Loads the scene and runs its first frame.
    void Start(const std::string& sceneName);
    void RunFrames(int frames, double realDelta = 1.0 / 60.0);
    void RunSeconds(double realSeconds) { RunFrames(static_cast<int>(realSeconds * 60 + 0.5)); }

    GameObject& Object(const std::string& name);
    template <class T>
    T& Get(const std::string& objectName) {
        T* component = Object(objectName).GetComponent<T>();
        if (!component) throw std::runtime_error(objectName + " has no " + std::string(T::kTypeName));
        return *component;
    }

    Engine& engine() { return *engine_; }
    SqliteSettingsStore& settings() { return *settings_; }
    RunServices& services() { return *services_; }
    // Trace events recorded so far.
    std::vector<nlohmann::json> events;

private:
    std::filesystem::path root_;
    std::unique_ptr<SqliteSettingsStore> settings_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<RunServices> services_;
};

}  // namespace deflect::testing
