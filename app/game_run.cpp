#include "app/game_run.h"

#include <memory>
#include <optional>

#include "app/game_session.h"
#include "app/solution_watch.h"
#include "platform/engine/data_root.h"
#include "platform/engine/engine.h"
#include "platform/headless/headless_runner.h"
#include "platform/log/log.h"
#include "platform/sdl/audio.h"
#include "platform/sdl/browser.h"
#include "platform/sdl/window.h"
#include "platform/sdl/window_loop.h"

namespace deflect {
namespace {

// A windowed run stops on the frame a headless one would: after --seconds, or a second past the
// script; else when the window closes.
std::optional<long> WindowStopFrame(const RunOptions& options, const Script* script) {
    if (!options.seconds && (!script || script->lines.empty())) return std::nullopt;
    return HeadlessRunner::FrameCount(options.seconds, script);
}

// In the window when there is one, with sound; else headless on the virtual clock.
void RunFrames(GameSession& session, const RunOptions& options, Window* window) {
    Engine& engine = session.engine();
    if (!window) {
        HeadlessRunner(engine, session.scriptRunner())
            .Run(HeadlessRunner::FrameCount(options.seconds, session.script()));
        return;
    }
    const Config::Audio& levels = engine.config().audio;
    const std::unique_ptr<Audio> audio = Audio::Open({levels.volume, levels.musicVolume});
    engine.app().addressOpener = OpenInBrowser;
    WindowLoop loop(engine, *window);
    loop.stopAfterFrames = WindowStopFrame(options, session.script());
    loop.script = session.scriptRunner();
    loop.Run();
}

int Run(RunOptions options, std::ostream& err) {
    Log::Reset();
    // Outlives the session, whose data folder it may be.
    std::optional<SolutionWatch> watch;
    if (!options.watchLevel.empty()) watch.emplace(options, FindDataRoot(RunningExecutable()));
    // Headless runs are for tests and tools: the log goes to --dump and --trace, and standard
    // error carries only the reason a run failed.
    if (!options.headless)
        Log::AddListener([&err](const std::string& line) { err << line << '\n'; });
    GameSession session(options);
    // Opened once the inputs are known to be good, so a bad argument flashes no window.
    std::unique_ptr<Window> window;
    if (!options.headless) {
        window = Window::Open("deflect", session.config().window.presentation);
        if (!window) err << "deflect: no display available; running headless\n";
    }
    session.Start(FindDataRoot(RunningExecutable()), window != nullptr);
    RunFrames(session, options, window.get());
    session.WriteOutputs();
    return 0;
}

}  // namespace

int RunGame(const RunOptions& options, std::ostream& err) {
    return ReportRunErrors([&] { return Run(options, err); }, err);
}

}  // namespace deflect
