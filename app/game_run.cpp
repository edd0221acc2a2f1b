#include "app/game_run.h"

#include <memory>
#include <optional>
#include <random>

#include <fmt/format.h>

#include "platform/config.h"
#include "platform/data_root.h"
#include "platform/engine.h"
#include "platform/headless/headless_runner.h"
#include "platform/headless/script.h"
#include "platform/headless/script_runner.h"
#include "platform/headless/state_dump.h"
#include "platform/headless/trace_file.h"
#include "platform/log.h"
#include "platform/scene_loader.h"
#include "platform/settings/sqlite_settings_store.h"
#include "platform/trace.h"

namespace deflect {
namespace {

constexpr std::string_view kFirstScene = "Prototype1";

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
    if (!options.sceneFile.empty())
        engine.LoadSceneFile(options.sceneFile);
    else
        engine.LoadScene(options.sceneName.empty() ? std::string(kFirstScene) : options.sceneName);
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
    if (!options.screenshotFile.empty())
        Log::Write(fmt::format("screenshot {} not written: screenshots need the renderer",
                               options.screenshotFile.string()));
    if (options.dumpFile.empty()) return;
    try {
        WriteStateDump(engine, options.dumpFile);
    } catch (const std::runtime_error& error) {
        throw RunError(error.what());
    }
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

    Engine engine({FindDataRoot(RunningExecutable()), seed, config, options.dataDir}, *settings);
    if (options.clock) engine.clock().Fix(*options.clock, engine.time().realtimeSinceStartup);
    std::optional<TraceFile> trace = OpenTrace(engine, options.traceFile);
    Trace::Emit("start", {{"seed", seed}, {"platform", config.platform}});

    LoadFirstScene(engine, options);
    std::optional<ScriptRunner> scriptRunner;
    if (script) scriptRunner.emplace(engine, *script);
    HeadlessRunner runner(engine, scriptRunner ? &*scriptRunner : nullptr);
    runner.Run(HeadlessRunner::FrameCount(options.seconds, script ? &*script : nullptr));
    WriteOutputs(engine, options);
    return 0;
}

}  // namespace

int RunGame(const RunOptions& options, std::ostream& err) {
    if (!options.headless) err << "deflect: no display available; running headless\n";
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
