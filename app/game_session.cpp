/*
 * Builds one run in two stages and keeps it alive until exit. The constructor reads the
 * configuration and script and opens the settings store; Start then creates the engine, trace and
 * services, loads the first scene and, if a script was given, begins to play it. Helpers turn
 * failures of the files and stores they open into RunError, so that ReportRunErrors can answer
 * with status 2 in place of 1. Play and WriteOutputs use the engine and so need Start first.
 */
#include "app/game_session.h"

#include <random>

#include "app/run_services.h"
#include "content/scenes.h"
#include "game/components.h"
#include "platform/automation/script_runner.h"
#include "platform/automation/state_dump.h"
#include "platform/automation/trace_file.h"
#include "platform/emulated/emulated_ads.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_loader.h"
#include "platform/log/log.h"
#include "platform/log/trace.h"
#include "platform/sdl/frame_surface.h"
#include "platform/sqlite_settings/sqlite_settings_store.h"

namespace deflect {
namespace {

// A player's window plays the phone game, so every path of it plays there: ads, game services,
// the review prompt, the back key. Headless runs are for tests and tools, which name the
// identity they need; the configuration's key and --platform overrule both defaults. --server
// overrules the configuration's game services (the page has no file of the player's own).
Config ReadConfig(const RunOptions& options) {
    Config defaults;
    defaults.platform = options.headless ? "desktop" : "android";
    Config config =
        options.configFile.empty() ? defaults : LoadConfigFile(options.configFile, defaults);
    if (options.platform) config.platform = *options.platform;
    if (!options.server.empty()) {
        config.services.backend = "server";
        config.services.server = options.server;
    }
    return config;
}

uint64_t Seed(const RunOptions& options) {
    if (options.seed) return *options.seed;
    std::random_device device;
    // The first draw is widened before the shift, since shifting a 32-bit value by 32 is
    // undefined; a high half of 1 and a low half of 2 give 4294967298.
    return (uint64_t{device()} << 32) | device();
}

std::unique_ptr<SqliteSettingsStore> OpenSettings(const std::filesystem::path& dataDir) {
    try {
        return std::make_unique<SqliteSettingsStore>(dataDir);
    } catch (const std::exception& error) {
        throw RunError(error.what());
    }
}

void LoadFirstScene(Engine& engine, const RunOptions& options) {
    if (!options.sceneFile.empty()) {
        engine.LoadSceneFile(options.sceneFile);
        return;
    }
    // A named scene is reached the way the game always starts, through the first scene.
    engine.app().firstSceneOverride = options.sceneName;
    engine.LoadScene(scenes::kInitialScene);
}

std::unique_ptr<RunServices> StartServices(Engine& engine, bool windowed) {
    try {
        return std::make_unique<RunServices>(engine, windowed);
    } catch (const ConfigError&) {
        throw;
    } catch (const std::runtime_error& error) {
        throw RunError(error.what());
    }
}

std::unique_ptr<TraceFile> OpenTrace(Engine& engine, const std::filesystem::path& file) {
    if (file.empty()) return nullptr;
    try {
        // The stamp reads the engine by reference, so the engine must outlive the trace; trace_ is
        // declared after engine_ and is therefore destroyed first.
        return std::make_unique<TraceFile>(file, [&engine] {
            return TraceStamp{engine.time().frameCount, engine.time().realtimeSinceStartup};
        });
    } catch (const std::runtime_error& error) {
        throw RunError(error.what());
    }
}

}  // namespace

GameSession::GameSession(const RunOptions& options)
    : options_(options), config_(ReadConfig(options)) {
    if (!options.scriptFile.empty()) script_ = ReadScriptFile(options.scriptFile);
    settings_ = OpenSettings(options.dataDir);
}

GameSession::~GameSession() = default;

void GameSession::Start(const std::filesystem::path& dataRoot, bool windowed) {
    // Settled once and kept, so the "start" event records the seed the engine really got, and a
    // randomly drawn one can be given again with --seed.
    const uint64_t seed = Seed(options_);
    RegisterComponents();
    engine_ = std::make_unique<Engine>(Engine::Options{dataRoot, seed, config_, options_.dataDir},
                                       *settings_);
    if (options_.clock) engine_->clock().Fix(*options_.clock, engine_->time().realtimeSinceStartup);
    trace_ = OpenTrace(*engine_, options_.traceFile);
    Trace::Emit("start", {{"seed", seed}, {"platform", config_.platform}});
    // The services put themselves in the engine's run context, so they have to exist before the
    // first scene can ask for them.
    services_ = StartServices(*engine_, windowed);

    LoadFirstScene(*engine_, options_);
    // Play gets a copy, so script() still returns the script afterwards.
    if (script_) Play(*script_);
}

void GameSession::Play(Script script) {
    // A second call replaces the runner, and pointers taken earlier from scriptRunner() then
    // dangle.
    scriptRunner_ = std::make_unique<ScriptRunner>(*engine_, std::move(script));
    scriptRunner_->adHook = [&ads = services_->ads()](std::string_view outcome) {
        return ads.EndShownAd(outcome);
    };
}

void GameSession::WriteOutputs() {
    try {
        // The services must still be alive, as some dump sections are lambdas over them; a dump
        // that fails leaves the screenshot unwritten.
        if (!options_.dumpFile.empty()) WriteStateDump(*engine_, options_.dumpFile);
        if (!options_.screenshotFile.empty()) WriteScreenshot(*engine_, options_.screenshotFile);
    } catch (const std::runtime_error& error) {
        throw RunError(error.what());
    }
}

int ReportRunErrors(const std::function<int()>& run, std::ostream& err) {
    try {
        return run();
    } catch (const SceneError& error) {
        err << "deflect: " << error.what() << '\n';
    } catch (const ScriptError& error) {
        err << "deflect: " << error.what() << '\n';
    } catch (const ConfigError& error) {
        err << "deflect: " << error.what() << '\n';
    } catch (const RunError& error) {
        err << "deflect: " << error.what() << '\n';
    } catch (const std::exception& error) {
        // Not the user's input: the game itself failed.
        err << "deflect: internal error: " << error.what() << '\n';
        return 1;
    }
    // The four handlers that only print end up here; an exception not derived from std::exception
    // passes through uncaught.
    return 2;
}

}  // namespace deflect
