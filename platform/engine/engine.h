#pragma once
// The engine: owns the scene objects, loads scenes, runs the frame in its fixed order and resumes
// timed sequences. One engine per run; everything runs on its frame thread.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/config/config.h"
#include "platform/culture/local_clock.h"
#include "platform/engine/app_services.h"
#include "platform/engine/input.h"
#include "platform/engine/object.h"
#include "platform/engine/run_context.h"
#include "platform/engine/time.h"

namespace deflect {

class SettingsStore;
class ContactSystem;
class PointerRouter;
class SceneLoad;
struct SceneData;

struct Scene {
    std::string name;
    std::filesystem::path file;
};

// A scene load in the background: read now, activated when allowed.
class SceneLoad {
public:
    std::string sceneName;
    bool allowSceneActivation = true;
    float progress = 0;  // 0.9 once read and waiting for activation, 1 when active
    bool isDone = false;

private:
    friend class Engine;
    std::shared_ptr<SceneData> data;
};

class Engine {
public:
    struct Options {
        std::filesystem::path dataRoot;  // holds scenes/ and assets/
        uint64_t seed = 0;
        Config config;
        std::filesystem::path dataDir;  // the player's stored data: settings, emulated cloud
    };

    Engine(Options options, SettingsStore& settings);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Time& time() { return time_; }
    Input& input() { return input_; }
    SettingsStore& settings() { return settings_; }
    AppServices& app() { return app_; }
    // The run's services and dump sections (run_context.h).
    RunContext& run() { return run_; }
    LocalClock& clock() { return clock_; }
    LocalClock::LocalTime Now() const { return clock_.Now(time_.realtimeSinceStartup); }
    std::mt19937_64& random() { return random_; }
    // What touches what: the fixed step's reports, and sweeps for a body the game moves itself.
    ContactSystem& contacts() { return *contacts_; }
    const std::filesystem::path& dataRoot() const { return options_.dataRoot; }
    const std::filesystem::path& dataDir() const { return options_.dataDir; }
    const Config& config() const { return options_.config; }

    // Scenes. A load replaces the active scene at the start of the next frame; objects kept
    // across loads stay.
    std::filesystem::path SceneFile(std::string_view sceneName) const;
    void LoadScene(std::string sceneName);
    void LoadSceneFile(std::filesystem::path file);
    std::shared_ptr<SceneLoad> LoadSceneInBackground(std::string sceneName);
    const Scene& ActiveScene() const { return activeScene_; }

    // Objects.
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // The first active object with the name; "A/B" walks from a root object named A.
    GameObject* Find(std::string_view nameOrPath) const;
    void Destroy(GameObject& object);
    void KeepAcrossLoads(GameObject& object);
    // Every live object, in scene order.
    std::vector<GameObject*> Objects() const;

    void StartSequence(GameObject& host, Sequence sequence);

    // A full-screen service panel (an ad, the review screen) suspends the game, as a phone
    // does: from the next frame until it is taken away, only the panel's own objects get calls
    // and run sequences; no scene activation, fixed step or other call runs, and neither the
    // scaled time nor the game's real time moves, so the game goes on from where it stood.
    void Cover(const GameObject& panel);
    void Uncover(const GameObject& panel);
    bool Covered() const { return !covers_.empty(); }

    // How far the frame has gone past the last fixed step, as a fraction of a step.
    double StepShare() const;
    // Where an object is drawn this frame: between its last two fixed steps (step_pose.h).
    Placement DrawnPlacement(const GameObject& object) const;

    // One frame of the fixed order; realDelta is the real time since the previous frame.
    void RunFrame(double realDelta);
    // Called at the start of each frame, before a due scene activation: where the services'
    // queued answers reach the game.
    std::function<void()> onFrameStart;
    // Called at the end of the frame, where a backend draws.
    std::function<void()> onRender;

    // Engine side of object changes: creation calls on first activation, sequences stopped on
    // deactivation, colliders registered as they are added.
    void OnObjectActivated(GameObject& object);
    void OnObjectDeactivated(GameObject& object);
    void OnComponentAdded(Component& component);

private:
    friend class WorldSnapshot;

    struct RunningSequence {
        GameObject* host;
        Sequence sequence;
    };

    void ActivateDueScene();
    void ActivateScene(const SceneData& data);
    void UnloadActiveScene();
    void CallCreate();
    void CallFirstFrame();
    void RunFixedSteps();
    void NoteStepStart();
    void NoteStepEnd();
    void ResumeSequences();
    template <class Call>
    void ForEachActiveComponent(Call call);
    // A wait the sequence has just begun ends its length from now.
    void StartWait(WaitState& wait) const;
    bool WaitOver(const WaitState& wait) const;
    // Whether an object runs this frame: always, unless the game is suspended under a panel.
    bool RunsNow(const GameObject& object) const;

    Options options_;
    SettingsStore& settings_;
    Time time_;
    Input input_;
    AppServices app_;
    RunContext run_;
    LocalClock clock_;
    std::mt19937_64 random_;
    std::unique_ptr<ContactSystem> contacts_;
    std::unique_ptr<PointerRouter> pointer_;

    Scene activeScene_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<RunningSequence> sequences_;
    std::shared_ptr<SceneLoad> pendingLoad_;
    bool createDue_ = false;
    bool firstFrameDue_ = false;  // some active component may still await its first frame
    bool loading_ = false;
    std::vector<const GameObject*> covers_;
    bool suspended_ = false;  // covered when this frame began
};

}  // namespace deflect
