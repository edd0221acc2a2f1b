// The game in a browser page. The page's script turns the address's query into command-line
// words, preloads the scenes and assets under /game and the kept data folder from IndexedDB
// (platform/web/browser_storage.js); main starts the run as the window does, and the window
// loop then ticks on the browser's animation frames.

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/command_line.h"
#include "app/game_session.h"
#include "app/settings_command.h"
#include "app/web/link_scene.h"
#include "platform/automation/state_dump.h"
#include "platform/engine/engine.h"
#include "platform/frame_loop/whole_frame.h"
#include "platform/log/log.h"
#include "platform/sdl/audio.h"
#include "platform/sdl/window.h"
#include "platform/sdl/window_loop.h"
#include "platform/ui/text.h"
#include "platform/web/animation_frame_loop.h"
#include "platform/web/browser_storage.h"
#include "platform/web/new_tab.h"

namespace deflect {
namespace {

constexpr const char* kDataRoot = "/game";
// The data folder's parent, mirrored in IndexedDB.
constexpr const char* kKeptFolder = "/data";

struct Page {
    explicit Page(const RunOptions& options) : session(options) {}

    GameSession session;
    std::unique_ptr<Window> window;
    std::unique_ptr<Audio> audio;
    std::unique_ptr<WindowLoop> loop;
};

// A word of the address's query the game cannot take: the link's fault, not the game's.
class BadLink : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

RunOptions options;
std::unique_ptr<Page> page;
EM_JS(char*, PageProgressNote, (), { return allocateUTF8(Module.deflectStorage.progressNote()); });

// The title's quit panel says where the progress is kept: the page's storage knows, not the
// scene, which speaks for a phone.
void SayWhereProgressIsKept() {
    Engine& engine = page->session.engine();
    if (engine.ActiveScene().name != "TitleScreenScene") return;
    // The panel is closed most of the time, out of Find's reach.
    const auto objects = engine.Objects();
    const auto line = std::find_if(objects.begin(), objects.end(), [](const GameObject* object) {
        return object->Name() == "TextOfPanelQuit";
    });
    Text* text = line != objects.end() ? (*line)->GetComponent<Text>() : nullptr;
    if (!text) return;
    char* note = PageProgressNote();
    text->text = note;
    std::free(note);
}

// A frame that fails (a script line that cannot be carried out, the game's own fault) ends the
// page's game as it ends the desktop's run, with its message.
bool Tick() {
    bool open = false;
    const int status = ReportRunErrors(
        [&] {
            SayWhereProgressIsKept();
            open = page->loop->Tick();
            return 0;
        },
        std::cerr);
    WriteStorageThrough();
    if (status != 0) {
        EM_ASM(Module.deflectPage.failed());
        return false;
    }
    if (page->loop->Shown() == 1) EM_ASM(Module.deflectPage.shown());
    // The game quit (its title's quit button): a page cannot close itself.
    if (!open) EM_ASM(Module.deflectPage.ended());
    return open;
}

int Start(int argc, char** argv) {
    const auto getEnv = [](const char* name) -> const char* {
        return std::string_view(name) == "XDG_DATA_HOME" ? kKeptFolder : nullptr;
    };
    try {
        options = ParseCommandLine(argc, argv, std::cout, getEnv).run;
    } catch (const UsageError& error) {
        throw BadLink(error.what());
    }
    page = std::make_unique<Page>(options);
    // A screen with more pixels than CSS pixels gets the frame through WebGL, at its own density
    // (the canvas's surface has one pixel per CSS pixel); another, through the surface, which
    // starts sooner and costs less a frame than a WebGL context.
    page->window =
        Window::Open("deflect", emscripten_get_device_pixel_ratio() > 1 ? "gpu" : "surface");
    if (!page->window) throw RunError(std::string("the page cannot draw: ") + SDL_GetError());
    page->session.Start(kDataRoot, true);
    if (!page->session.config().debug.controls &&
        !StageSelectOpens(page->session.engine().settings(), options.sceneName))
        throw BadLink("scene: " + options.sceneName +
                      " is not open yet; the stage select shows which are");
    page->session.engine().app().addressOpener = OpenInNewTab;
    const Config::Audio& levels = page->session.config().audio;
    // Silent until the first touch, as browsers require: SDL resumes the audio then.
    page->audio = Audio::Open({levels.volume, levels.musicVolume});
    page->loop = std::make_unique<WindowLoop>(page->session.engine(), *page->window);
    page->loop->script = page->session.scriptRunner();
    RunOnAnimationFrames(Tick);
    return 0;
}

}  // namespace
}  // namespace deflect

int main(int argc, char** argv) {
    using namespace deflect;
    Log::AddListener([](const std::string& line) { std::cerr << line << '\n'; });
    const int status = ReportRunErrors(
        [&] {
            try {
                return Start(argc, argv);
            } catch (const BadLink& error) {
                EM_ASM(Module.deflectPage.badLink(UTF8ToString($0)), error.what());
                return 2;
            }
        },
        std::cerr);
    if (status != 0) EM_ASM(Module.deflectPage.failed());
    return status;
}

// The page's hooks, for its script and its tests.
extern "C" {

// The state dump, as the desktop's --dump writes it; empty before the game runs.
EMSCRIPTEN_KEEPALIVE const char* deflect_dump() {
    static std::string text;
    using deflect::page;
    text = page && page->loop ? deflect::StateDump(page->session.engine()).dump() : "";
    return text.c_str();
}

// Timed input from now on, as a --script file gives it (times since launch); the script's
// problem when it cannot be read, else empty.
EMSCRIPTEN_KEEPALIVE const char* deflect_play(const char* script) {
    static std::string problem;
    using deflect::page;
    problem.clear();
    if (!page || !page->loop) return "the game is not running";
    try {
        page->session.Play(deflect::ParseScript(script, "the page's script"));
        page->loop->script = page->session.scriptRunner();
    } catch (const deflect::ScriptError& error) {
        problem = error.what();
    }
    return problem.c_str();
}

// The player looked away (the page hidden, or the phone turned upright under the request to turn
// it): the sound stops, and one frame runs at once so a running level is paused before the
// browser stops the animation frames.
EMSCRIPTEN_KEEPALIVE void deflect_leave() {
    using deflect::page;
    if (!page || !page->loop) return;
    // Silent from the next sound callback on; the suspended context then asks for none.
    if (page->audio) page->audio->Hold(true);
    EM_ASM({
        const sdl = Module['SDL2'];
        if (sdl && sdl.audioContext) sdl.audioContext.suspend();
    });
    page->session.engine().input().QueueAway();
    deflect::RunWholeFrame(page->session.engine(), page->session.scriptRunner());
}

// The player is back: the sound again (the game itself waits on its pause panel).
EMSCRIPTEN_KEEPALIVE void deflect_return() {
    using deflect::page;
    if (!page || !page->loop) return;
    EM_ASM({
        const sdl = Module['SDL2'];
        if (sdl && sdl.audioContext) sdl.audioContext.resume();
    });
    if (page->audio) page->audio->Hold(false);
}

// The browser's back gesture: the back key, held for the next frame.
EMSCRIPTEN_KEEPALIVE void deflect_back() {
    if (deflect::page && deflect::page->loop) deflect::page->session.engine().input().QueueBack();
}

// `deflect settings WORDS...` on the page's data folder; words is a JSON list. Returns the
// command's output and status as JSON: {"status": N, "out": "...", "err": "..."}.
EMSCRIPTEN_KEEPALIVE const char* deflect_settings(const char* words) {
    static std::string text;
    std::ostringstream out, err;
    const auto args = nlohmann::json::parse(words).get<std::vector<std::string>>();
    const int status = deflect::RunSettingsCommand(args, deflect::options.dataDir, out, err);
    deflect::WriteStorageThrough();
    text = nlohmann::json{{"status", status}, {"out", out.str()}, {"err", err.str()}}.dump();
    return text.c_str();
}
}
