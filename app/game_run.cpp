#include "app/game_run.h"

#include <memory>
#include <optional>
#include <random>

#include <fmt/format.h>

#include "app/run_services.h"
#include "platform/config.h"
#include "platform/data_root.h"
#include "platform/emulated/emulated_ads.h"
#include "platform/engine.h"
#include "platform/headless/headless_runner.h"
#include "platform/log.h"
#include "platform/scene_loader.h"
#include "platform/sdl/browser.h"
#include "platform/sdl/audio.h"
#include "platform/sdl/frame_surface.h"
#include "platform/sdl/window.h"
#include "platform/sdl/window_loop.h"
#include "platform/settings/sqlite_settings_store.h"
#include "platform/shared/script.h"
#include "platform/shared/script_runner.h"
#include "platform/shared/state_dump.h"
#include "platform/shared/trace_file.h"
#include "platform/trace.h"

namespace deflect {
namespace {

constexpr std::string_view kFirstScene = "InitialScene";

// A run that cannot go on for a reason the user can fix: exit status 2.
class RunError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

Config ReadConfig(const RunOptions& options) {
    Config config = options.configFile.empty() ? Config{} : LoadConfigFile(options.configFile);
    if (options.platform) config.platform = *options.platform;
    return config;
}

uint64_t Seed(const RunOptions& options) {
    if (options.seed) return *options.seed;
    std::random_device device;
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
    engine.LoadScene(std::string(kFirstScene));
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

std::optional<TraceFile> OpenTrace(Engine& engine, const std::filesystem::path& file) {
    if (file.empty()) return std::nullopt;
    try {
        return std::optional<TraceFile>(std::in_place, file, [&engine] {
            return TraceStamp{engine.time().frameCount, engine.time().realtimeSinceStartup};
        });
    } catch (const std::runtime_error& error) {
        throw RunError(error.what());
    }
}

void WriteOutputs(Engine& engine, const RunOptions& options) {
    try {
        if (!options.dumpFile.empty()) WriteStateDump(engine, options.dumpFile);
        if (!options.screenshotFile.empty()) WriteScreenshot(engine, options.screenshotFile);
    } catch (const std::runtime_error& error) {
        throw RunError(error.what());
    }
}

// A windowed run stops on the frame a headless one would: after --seconds, or a second past the
// script; else when the window closes.
std::optional<long> WindowStopFrame(const RunOptions& options, const Script* script) {
    if (!options.seconds && (!script || script->lines.empty())) return std::nullopt;
    return HeadlessRunner::FrameCount(options.seconds, script);
}

// In the window when there is one, with sound; else headless on the virtual clock.
void RunFrames(Engine& engine, const RunOptions& options, Window* window, ScriptRunner* runner,
               const Script* script) {
    if (!window) {
        HeadlessRunner(engine, runner).Run(HeadlessRunner::FrameCount(options.seconds, script));
        return;
    }
    const Config::Audio& levels = engine.config().audio;
    const std::unique_ptr<Audio> audio = Audio::Open({levels.volume, levels.musicVolume});
    engine.app().addressOpener = OpenInBrowser;
    WindowLoop loop;
    loop.stopAfterFrames = WindowStopFrame(options, script);
    loop.script = runner;
    loop.Run(engine, *window);
}

int Run(const RunOptions& options, std::ostream& err) {
    Log::Reset();
    // Headless runs are for tests and tools: the log goes to --dump and --trace, and standard
    // error carries only the reason a run failed.
    if (!options.headless)
        Log::AddListener([&err](const std::string& line) { err << line << '\n'; });
    const Config config = ReadConfig(options);
    std::optional<Script> script;
    if (!options.scriptFile.empty()) script = ReadScriptFile(options.scriptFile);
    const std::unique_ptr<SqliteSettingsStore> settings = OpenSettings(options.dataDir);
    const uint64_t seed = Seed(options);
    // Opened once the inputs are known to be good, so a bad argument flashes no window.
    std::unique_ptr<Window> window;
    if (!options.headless) {
        window = Window::Open("deflect", config.window.presentation);
        if (!window) err << "deflect: no display available; running headless\n";
    }

    Engine engine({FindDataRoot(RunningExecutable()), seed, config, options.dataDir}, *settings);
    if (options.clock) engine.clock().Fix(*options.clock, engine.time().realtimeSinceStartup);
    std::optional<TraceFile> trace = OpenTrace(engine, options.traceFile);
    Trace::Emit("start", {{"seed", seed}, {"platform", config.platform}});
    // Outlives the dump; at exit it gives posts in flight a bounded time.
    const std::unique_ptr<RunServices> services = StartServices(engine, window != nullptr);

    LoadFirstScene(engine, options);
    std::optional<ScriptRunner> scriptRunner;
    if (script) {
        scriptRunner.emplace(engine, *script);
        scriptRunner->adHook = [&ads = services->ads()](std::string_view outcome) {
            return ads.EndShownAd(outcome);
        };
    }
    RunFrames(engine, options, window.get(), scriptRunner ? &*scriptRunner : nullptr,
              script ? &*script : nullptr);
    WriteOutputs(engine, options);
    return 0;
}

}  // namespace

int RunGame(const RunOptions& options, std::ostream& err) {
    try {
        return Run(options, err);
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
    return 2;
}

}  // namespace deflect
