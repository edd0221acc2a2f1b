/*
 * Builds the settings, engine and services for one scene, then advances them a frame per Step,
 * with the followed script acting before and after the frame. The initial scene is loaded first,
 * so the ball and countdown can be looked up only once the named scene is active. The settings
 * live in a scratch folder that is deleted with the run.
 */
#include "tools/level_run.h"

#include "app/run_services.h"
#include "app/scratch_folder.h"
#include "content/scenes.h"
#include "game/ball/player.h"
#include "game/components.h"
#include "game/rules/settings_keys.h"
#include "game/rules/time_limit.h"
#include "platform/automation/script_runner.h"
#include "platform/engine/data_root.h"
#include "platform/engine/engine.h"
#include "platform/headless/headless_runner.h"
#include "platform/sqlite_settings/sqlite_settings_store.h"

namespace deflect {
namespace {}  // namespace

LevelRun::LevelRun(std::string sceneName, int32_t difficulty, uint64_t seed,
                   const std::filesystem::path& dataRoot)
    : sceneName_(std::move(sceneName)), dataDir_(ScratchFolder("deflect-level-run")) {
    settings_ = std::make_unique<SqliteSettingsStore>(dataDir_);
    settings_->SetInt(keys::kDifficulty, difficulty);
    RegisterComponents();
    engine_ = std::make_unique<Engine>(
        Engine::Options{dataRoot.empty() ? FindDataRoot(RunningExecutable()) : dataRoot, seed,
                        Config{}, dataDir_},
        *settings_);
    services_ = std::make_unique<RunServices>(*engine_);
    engine_->app().firstSceneOverride = sceneName_;
    engine_->LoadScene(scenes::kInitialScene);
}

LevelRun::~LevelRun() {
    // Users end before what they use, and the store closes before its folder is deleted. A failed
    // deletion is ignored, as nothing may throw out of a destructor.
    script_.reset();
    services_.reset();
    engine_.reset();
    settings_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dataDir_, ignored);
}

void LevelRun::Follow(Script script) {
    script_ = std::make_unique<ScriptRunner>(*engine_, std::move(script));
}

long LevelRun::NextFrame() const {
    return engine_->time().frameCount + 1;
}

bool LevelRun::Step() {
    // The frame that asks to quit still returns true; the next call returns false and runs
    // nothing.
    if (engine_->app().quitRequested) return false;
    // Worked out from the frame count, not summed, so no rounding error builds up: frame 90 comes
    // at 1.5 s.
    const double frameTime = static_cast<double>(NextFrame()) / HeadlessRunner::kFramesPerSecond;
    if (script_) script_->BeforeFrame(frameTime);
    engine_->RunFrame(HeadlessRunner::kFrameSeconds);
    if (script_) script_->AfterFrame();
    return true;
}

Player* LevelRun::ball() {
    // The pointer is kept once found, so the name check must keep out a "Player" from an earlier
    // scene.
    if (!ball_ && engine_->ActiveScene().name == sceneName_)
        if (GameObject* object = engine_->Find("Player")) ball_ = object->GetComponent<Player>();
    return ball_;
}

TimeLimit* LevelRun::countdown() {
    if (!countdown_ && engine_->ActiveScene().name == sceneName_)
        if (GameObject* object = engine_->Find("TextTimeLeft"))
            countdown_ = object->GetComponent<TimeLimit>();
    return countdown_;
}

}  // namespace deflect
