#pragma once
// What one game run holds from start to exit, whichever backend shows it: the configuration and
// script it reads, the settings store, the engine, the trace, the services and the script
// runner. The window, the headless runner and the page each drive its frames their own way.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>

#include "app/run_options.h"
#include "platform/automation/script.h"
#include "platform/config/config.h"

namespace deflect {

class Engine;
class RunServices;
class ScriptRunner;
class SqliteSettingsStore;
class TraceFile;

// A run that cannot go on for a reason the user can fix: exit status 2.
class RunError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class GameSession {
public:
    // Reads the configuration and the script and opens the settings store, so a bad input is
    // found before anything is shown. Throws RunError, ConfigError or ScriptError.
    explicit GameSession(const RunOptions& options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Makes the engine over the scenes in dataRoot, the trace and the services, and loads the
    // first scene. windowed: ads end by themselves, as no script is there to end them.
    void Start(const std::filesystem::path& dataRoot, bool windowed);

    const Config& config() const { return config_; }
    const Script* script() const { return script_ ? &*script_ : nullptr; }
    Engine& engine() { return *engine_; }
    ScriptRunner* scriptRunner() { return scriptRunner_.get(); }
    // From now on, this script's timed input in place of the run's own (times are still since
    // launch).
    void Play(Script script);

    // The dump and the screenshot the options ask for, at exit.
    void WriteOutputs();

private:
    RunOptions options_;
    Config config_;
    std::optional<Script> script_;
    std::unique_ptr<SqliteSettingsStore> settings_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<TraceFile> trace_;
    // Outlives the dump; at exit it gives posts in flight a bounded time.
    std::unique_ptr<RunServices> services_;
    std::unique_ptr<ScriptRunner> scriptRunner_;
};

// Runs `run` and turns what it throws into a one-line message on err and an exit status: 2 for
// the user's input (scene, script, configuration, data folder), 1 when the game itself failed.
int ReportRunErrors(const std::function<int()>& run, std::ostream& err);

}  // namespace deflect
