// The real window on a virtual X display, driven by the mouse through xdotool: a drag during a
// level lays a plate, and the pause button stops the level until the resume countdown ends.
// State dumps and the trace show what the clicks and drags did. A script played in the window
// ends as it does headless.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include "tests/support/dump_reading.h"
#include "tests/support/run_deflect.h"
#include "tests/support/scripted_run.h"
#include "tests/support/window_picture.h"

extern char** environ;

namespace deflect::testing {
namespace {
using nlohmann::json;
using namespace std::chrono_literals;

// The first level opens with the how-to-play panel, which holds it until its OK.
const std::string kCloseHowToPlay = "at 0.05 click BtOnOffPanelHowToPlay\n";

struct Vec2Px {
    int x, y;
};

std::optional<std::filesystem::path> OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    for (size_t start = 0; start <= folders.size();) {
        const size_t end = std::min(folders.find(':', start), folders.size());
        const std::filesystem::path candidate =
            std::filesystem::path(folders.substr(start, end - start)) / program;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return std::nullopt;
}

// A child process, stopped (if still running) when it goes out of scope.
class Child {
public:
    Child(std::vector<std::string> argv, const std::vector<std::string>& extraEnv,
          const std::filesystem::path& output, std::optional<int> passFd = {}) {
        std::vector<std::string> env(extraEnv);
        for (char** entry = environ; *entry; ++entry) env.emplace_back(*entry);
        std::vector<char*> args, envp;
        for (std::string& arg : argv) args.push_back(arg.data());
        args.push_back(nullptr);
        for (std::string& entry : env) envp.push_back(entry.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (passFd) posix_spawn_file_actions_adddup2(&actions, *passFd, 3);
        if (posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), envp.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Child() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    bool Started() const { return pid_ > 0; }
    void Signal(int signal) const { kill(pid_, signal); }
    // The exit status, or none when it is still running after the timeout.
    std::optional<int> Wait(std::chrono::milliseconds timeout) {
        for (auto end = std::chrono::steady_clock::now() + timeout;
             std::chrono::steady_clock::now() < end; std::this_thread::sleep_for(20ms)) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
        }
        return std::nullopt;
    }

private:
    pid_t pid_ = -1;
};

// Xvfb on a display number it picks itself (-displayfd), so parallel tests never collide.
class VirtualDisplay {
public:
    VirtualDisplay(const std::filesystem::path& xvfb, const std::filesystem::path& log) {
        int fds[2];
        if (pipe(fds) != 0) return;
        server_.emplace(std::vector<std::string>{xvfb.string(), "-displayfd", "3", "-screen", "0",
                                                 "1600x900x24", "-nolisten", "tcp"},
                        std::vector<std::string>{}, log, fds[1]);
        close(fds[1]);
        // Kept open while the server runs: it writes the number and its newline separately,
        // and a closed pipe at the second write stops it.
        numberPipe_ = fds[0];
        std::string number;
        pollfd ready{numberPipe_, POLLIN, 0};
        char c = 0;
        while (number.find('\n') == std::string::npos && poll(&ready, 1, 10000) == 1 &&
               read(numberPipe_, &c, 1) == 1)
            number += c;
        if (!number.empty() && number.back() == '\n')
            name_ = ":" + number.substr(0, number.size() - 1);
    }
    ~VirtualDisplay() {
        server_.reset();
        if (numberPipe_ >= 0) close(numberPipe_);
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    const std::string& name() const { return name_; }

private:
    std::optional<Child> server_;
    int numberPipe_ = -1;
    std::string name_;
};

std::string Shell(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
        pclose(pipe);
    }
    return out;
}

bool WaitForFile(const std::filesystem::path& file, std::chrono::milliseconds timeout) {
    for (auto end = std::chrono::steady_clock::now() + timeout;
         std::chrono::steady_clock::now() < end; std::this_thread::sleep_for(20ms))
        if (std::filesystem::exists(file)) return true;
    return false;
}

// The first event of that type the trace holds whose field has that value, waiting for it.
std::optional<json> WaitForEvent(const std::filesystem::path& trace, const std::string& type,
                                 const std::string& field, const json& value,
                                 std::chrono::milliseconds timeout) {
    for (auto end = std::chrono::steady_clock::now() + timeout;
         std::chrono::steady_clock::now() < end; std::this_thread::sleep_for(20ms))
        for (const json& event : TraceEvents(trace, type))
            if (field.empty() || event[field] == value) return event;
    return std::nullopt;
}

// The game in a window on its own virtual display. Its script dumps the state at ready.json once
// the loop runs with the scene loaded (a window shown sooner may not take input yet), then at
// every quarter second into dump_K.json, so a test can read the state around a click.
class WindowedGame {
public:
    static constexpr double kDumpInterval = 0.25;
    static constexpr int kDumps = 80;

    // The prologue's script lines come first (the first level needs its how-to-play panel
    // closed).
    WindowedGame(const ScratchDir& dir, std::vector<std::string> sceneArgs,
                 const std::string& configText, const std::string& prologue = "")
        : dir_(dir) {
        xvfb_ = OnPath("Xvfb");
        if (!xvfb_) return;
        xdotool_ = OnPath("xdotool");
        display_.emplace(*xvfb_, dir / "xvfb.log");
        std::string script = prologue + "at 0.10 dump " + (dir / "ready.json").string() + "\n";
        for (int k = 1; k <= kDumps; ++k)
            script +=
                "at " + std::to_string(k * kDumpInterval) + " dump " + DumpFile(k).string() + "\n";
        dir.Write("script.txt", script);
        dir.Write("config.toml", configText);
        std::vector<std::string> args = {DEFLECT_BINARY,
                                         "--script",
                                         (dir / "script.txt").string(),
                                         "--config",
                                         (dir / "config.toml").string(),
                                         "--seconds",
                                         "60",
                                         "--data",
                                         (dir / "data").string(),
                                         "--trace",
                                         (dir / "trace.jsonl").string(),
                                         "--dump",
                                         (dir / "d.json").string()};
        args.insert(args.end(), sceneArgs.begin(), sceneArgs.end());
        if (display_->name().empty()) return;
        // SDL's X11 video and D-Bus keep a few blocks for the life of the process, and their
        // libraries leave the sanitizer no stack to tell them by; leaks are checked headless.
        game_.emplace(
            args,
            std::vector<std::string>{"DISPLAY=" + display_->name(), "SDL_AUDIODRIVER=dummy",
                                     "SDL_VIDEODRIVER=x11", "LSAN_OPTIONS=detect_leaks=0"},
            dir / "game.log");
    }

    bool HaveXvfb() const { return xvfb_.has_value(); }
    // Empty when all went well: else why the window cannot be driven.
    std::string Start() {
        if (!xdotool_) return "xdotool is not installed (scripts/packages.txt lists it)";
        if (!game_ || !game_->Started()) return "Xvfb or the game did not start";
        if (!WaitForFile(dir_ / "ready.json", 20s)) return "the game did not start";
        tool_ = "DISPLAY=" + display_->name() + " timeout 20 " + xdotool_->string();
        const std::string found =
            Shell(tool_ + " search --onlyvisible --name '^deflect$' | head -n 1");
        if (found.empty()) return "no window appeared on " + display_->name();
        window_ = found.substr(0, found.find('\n'));
        return "";
    }
    // Points in window pixels, y down; the window is 1280x720, the reference surface's size.
    void Click(Vec2Px at) const { Mouse(at, {at}); }
    void Drag(Vec2Px from, const std::vector<Vec2Px>& through) const { Mouse(from, through); }
    void PressEscape() const { Shell(tool_ + " key --window " + window_ + " Escape"); }
    void MoveMouse(Vec2Px to) const {
        Shell(tool_ + " mousemove --window " + window_ + " " + std::to_string(to.x) + " " +
              std::to_string(to.y));
    }
    // Taken off the screen and put back, as when another window covered it: the X server keeps
    // nothing of what it showed.
    void HideAndShow() const {
        Shell(tool_ + " windowunmap --sync " + window_ + " windowmap --sync " + window_);
    }
    // What the window shows now, read back from the X server.
    std::optional<WindowPicture> Picture() const {
        return ReadWindow(display_->name(), std::stoul(window_));
    }
    // Where a UI object of the dump sits in the window.
    static Vec2Px OnWindow(const json& dump, const std::string& object) {
        const json& at = DumpedObject(dump, object)["position"];
        return {at[0].get<int>(), 720 - at[1].get<int>()};
    }

    // Stops the game as a closed window would; its exit status and what it printed.
    std::pair<std::optional<int>, std::string> Stop() {
        game_->Signal(SIGTERM);
        const std::optional<int> status = game_->Wait(10s);
        return {status, ReadText(dir_ / "game.log")};
    }
    std::filesystem::path DumpFile(int k) const {
        return dir_ / ("dump_" + std::to_string(k) + ".json");
    }
    // The first scheduled dump at or after that real time, once the game has written it.
    std::optional<json> DumpAfter(double realTime) const {
        const int k = std::max(1, static_cast<int>(std::ceil(realTime / kDumpInterval)));
        if (k > kDumps || !WaitForFile(DumpFile(k + 1), 20s)) return std::nullopt;
        return dir_.ReadJson(DumpFile(k).filename().string());
    }
    std::filesystem::path Trace() const { return dir_ / "trace.jsonl"; }

private:
    void Mouse(Vec2Px from, const std::vector<Vec2Px>& through) const {
        auto move = [&](Vec2Px at) {
            return " mousemove --window " + window_ + " " + std::to_string(at.x) + " " +
                   std::to_string(at.y);
        };
        std::string command = tool_ + move(from) + " mousedown 1";
        for (Vec2Px at : through) command += move(at);
        Shell(command + " mouseup 1");
    }

    const ScratchDir& dir_;
    std::optional<std::filesystem::path> xvfb_, xdotool_;
    std::optional<VirtualDisplay> display_;
    std::optional<Child> game_;
    std::string tool_, window_;
};

// The first level with its launcher taken out: the ball waits where it starts, so the plate's
// place next to it is exact.
json WaitingLevel() {
    std::ifstream in(std::filesystem::path(DEFLECT_SOURCE_DIR) / "scenes" / "Level_1.json");
    json scene = json::parse(in);
    auto& objects = scene["objects"];
    objects.erase(std::remove_if(objects.begin(), objects.end(),
                                 [](const json& o) { return o.value("name", "") == "StartHole"; }),
                  objects.end());
    return scene;
}

TEST(Window, AMouseDragAcrossTheWindowLaysAPlateAcrossItNextToTheBall) {
    ScratchDir dir;
    dir.Write("level.json", WaitingLevel().dump());
    WindowedGame game(dir, {"--scene-file", (dir / "level.json").string()}, "", kCloseHowToPlay);
    if (!game.HaveXvfb()) GTEST_SKIP() << "Xvfb is not installed; the test needs a display";
    const std::string problem = game.Start();
    ASSERT_EQ(problem, "");
    // Window pixels (640, 300) to (740, 300): y 420 on the game's y-up 1280x720 screen.
    game.Drag({640, 300}, {{700, 300}, {740, 300}});
    // The plate as it was laid, however long the loaded machine took to get there.
    const std::optional<json> laid = WaitForEvent(game.Trace(), "plate-laid", "", nullptr, 20s);
    const auto [status, log] = game.Stop();
    ASSERT_TRUE(status) << "the game did not stop";
    ASSERT_EQ(*status, 0) << log;
    EXPECT_EQ(log.find("no display available"), std::string::npos) << log;
    EXPECT_NE(log.find("window: frames are shown through the window's surface"), std::string::npos)
        << "a virtual display has no GPU: " << log;

    ASSERT_TRUE(laid) << "the drag laid no plate: " << log;
    EXPECT_EQ((*laid)["touchStart"], json({640, 420}));
    EXPECT_EQ((*laid)["touchFinish"], json({740, 420}));
    EXPECT_EQ((*laid)["plate"], "PlatePerp");
    EXPECT_NEAR((*laid)["position"][0].get<double>(), (*laid)["ball"][0].get<double>() + 0.33,
                1e-4);
    EXPECT_NEAR((*laid)["position"][1].get<double>(), (*laid)["ball"][1].get<double>(), 1e-4);
    EXPECT_NEAR((*laid)["rotation"].get<double>(), 90, 1e-3)
        << "upright, across a drag to the right";
}

// Through the GPU renderer this time (a software OpenGL on the virtual display), so both ways of
// showing a frame take the mouse the same.
TEST(Window, ThePauseButtonFreezesTheLevelAndResumeGivesItBackAboutTwoSecondsLater) {
    ScratchDir dir;
    WindowedGame game(dir, {"--scene", "Level_1"}, "[window]\npresentation = \"gpu\"\n",
                      kCloseHowToPlay);
    if (!game.HaveXvfb()) GTEST_SKIP() << "Xvfb is not installed; the test needs a display";
    const std::string problem = game.Start();
    ASSERT_EQ(problem, "");
    const json ready = dir.ReadJson("ready.json");
    // The difficulty's time scale, which the resume must give back.
    const json playing = ready["timeScale"];
    ASSERT_GT(playing.get<double>(), 0);
    // The pause button takes clicks from the frame after the ball's launch.
    const auto launch = WaitForEvent(game.Trace(), "launch", "", nullptr, 20s);
    ASSERT_TRUE(launch) << "no launch";
    const auto launched = game.DumpAfter((*launch)["realTime"].get<double>() + 0.1);
    ASSERT_TRUE(launched);
    ASSERT_TRUE(DumpedFields(*launched, "BtPause", "Button")["interactable"]);
    game.Click(WindowedGame::OnWindow(ready, "BtPause"));
    const auto paused = WaitForEvent(game.Trace(), "click", "button", "BtPause", 10s);
    ASSERT_TRUE(paused) << "the click on the pause button did not reach it";

    const auto duringPause = game.DumpAfter((*paused)["realTime"].get<double>() + 0.5);
    ASSERT_TRUE(duringPause);
    EXPECT_TRUE(PanelShown(*duringPause, "PanelPause")) << (*duringPause)["panels"];
    EXPECT_EQ((*duringPause)["timeScale"], 0.0);

    game.Click(WindowedGame::OnWindow(ready, "BtResumeOfPanelPause"));
    const auto resumed =
        WaitForEvent(game.Trace(), "click", "button",
                     "PanelPause/CenterPanelOfPanelPause/BtResumeOfPanelPause", 10s);
    ASSERT_TRUE(resumed) << "the click on the resume button did not reach it";
    const double resumeClick = (*resumed)["realTime"].get<double>();
    // The countdown ends between the last dump that finds the level still held and the first
    // that finds it running; a slow machine may space the dumps out, not move the moment.
    std::optional<json> running;
    double lastHeld = resumeClick;
    std::string seen;  // real time and time scale of each dump read, for the failure message
    for (double at = resumeClick; !running && at < resumeClick + 4;
         at += WindowedGame::kDumpInterval) {
        std::optional<json> dump = game.DumpAfter(at);
        ASSERT_TRUE(dump);
        seen += (*dump)["realTime"].dump() + ": " + (*dump)["timeScale"].dump() + "\n";
        if ((*dump)["timeScale"] == playing)
            running = std::move(dump);
        else if ((*dump)["timeScale"] == 0.0)
            lastHeld = (*dump)["realTime"].get<double>();
    }
    ASSERT_TRUE(running) << "the level did not run again within 4 s of the resume click at "
                         << resumeClick << "; playing at " << playing << ":\n"
                         << seen;
    // One frame of slack either side: the click and the countdown's end are frame times.
    constexpr double kFrame = 0.1;
    EXPECT_GE(lastHeld - resumeClick, 1.0) << seen;
    EXPECT_LT(lastHeld - resumeClick, 2.0 + kFrame) << seen;
    EXPECT_GE((*running)["realTime"].get<double>() - resumeClick, 2.0 - kFrame) << seen;
    EXPECT_FALSE(PanelShown(*running, "PanelPause")) << (*running)["panels"];

    const auto [status, log] = game.Stop();
    ASSERT_TRUE(status) << "the game did not stop";
    EXPECT_EQ(*status, 0) << log;
    EXPECT_NE(log.find("window: frames are shown through the GPU renderer"), std::string::npos)
        << log;
}

// Taken off the screen, as a minimised window is, a running level pauses as the back key would
// and waits for the player: the clock stands, however long the window stays away.
TEST(Window, AWindowTakenOffTheScreenPausesTheRunningLevelUntilThePlayerResumes) {
    ScratchDir dir;
    WindowedGame game(dir, {"--scene", "Level_1"}, "", kCloseHowToPlay);
    if (!game.HaveXvfb()) GTEST_SKIP() << "Xvfb is not installed; the test needs a display";
    ASSERT_EQ(game.Start(), "");
    const auto launch = WaitForEvent(game.Trace(), "launch", "", nullptr, 20s);
    ASSERT_TRUE(launch) << "no launch";
    const double launched = (*launch)["realTime"].get<double>();
    game.HideAndShow();
    std::optional<json> paused;
    for (double at = launched; !paused && at < launched + 6; at += WindowedGame::kDumpInterval) {
        std::optional<json> dump = game.DumpAfter(at);
        ASSERT_TRUE(dump);
        if (PanelShown(*dump, "PanelPause")) paused = std::move(dump);
    }
    ASSERT_TRUE(paused) << "the level did not pause within 6 s of the window going away";
    EXPECT_EQ((*paused)["timeScale"], 0.0);
    const auto later = game.DumpAfter((*paused)["realTime"].get<double>() + 3);
    ASSERT_TRUE(later);
    EXPECT_TRUE(PanelShown(*later, "PanelPause")) << "no resume without the player";
    EXPECT_EQ((*later)["timeScale"], 0.0);
    EXPECT_EQ(DumpedFields(*later, "TextTimeLeft", "TimeLimit")["timelimit"],
              DumpedFields(*paused, "TextTimeLeft", "TimeLimit")["timelimit"])
        << "the clock stood";
    const auto [status, log] = game.Stop();
    ASSERT_TRUE(status) << "the game did not stop";
    EXPECT_EQ(*status, 0) << log;
}

// The same run in a window and headless, each in a fresh data folder at difficulty 1.
class WindowAndHeadless {
public:
    // Empty when both ran; "skip" without Xvfb; else why not. what: the scene and its input,
    // by default Level_1 with the script.
    std::string Run(const std::string& script, double seconds, std::vector<std::string> what = {}) {
        const std::optional<std::filesystem::path> xvfb = OnPath("Xvfb");
        if (!xvfb) return "skip";
        dir_.Write("s.txt", script);
        VirtualDisplay display(*xvfb, dir_ / "xvfb.log");
        if (display.name().empty()) return "Xvfb did not start";
        const std::vector<std::string> env = {"DISPLAY=" + display.name(), "SDL_AUDIODRIVER=dummy",
                                              "SDL_VIDEODRIVER=x11", "LSAN_OPTIONS=detect_leaks=0"};
        for (const std::string run : {"window", "headless"}) {
            const std::string data = (dir_ / run).string();
            RunDeflect({"settings", "set", "Difficulty", "int", "1", "--data", data});
            std::vector<std::string> args = {
                DEFLECT_BINARY, "--platform",          "desktop", "--seed", "1",
                "--clock",      "2026-01-01T10:00:00", "--data",  data};
            if (what.empty()) what = {"--scene", "Level_1", "--script", (dir_ / "s.txt").string()};
            args.insert(args.end(), what.begin(), what.end());
            args.insert(args.end(),
                        {"--seconds", std::to_string(seconds), "--dump", Dumped(run).string()});
            if (run == "headless") args.push_back("--headless");
            Child game(args, env, dir_ / (run + ".log"));
            // A guard only: a watched run solves its level first, slowly under the sanitizers.
            if (game.Wait(300s) != 0)
                return run + " run failed: " + ReadText(dir_ / (run + ".log"));
        }
        return "";
    }
    json Dump(const std::string& run) const { return dir_.ReadJson(Dumped(run).filename()); }

private:
    std::filesystem::path Dumped(const std::string& run) const { return dir_ / (run + ".json"); }
    ScratchDir dir_;
};

// What a run's end comes to: the countdown, the rebounds, the stored record.
json Outcome(const json& dump) {
    return {{"frame", dump["frame"]},
            {"timeLimit", DumpedFields(dump, "TextTimeLeft", "TimeLimit")},
            {"timesOfBounced", DumpedFields(dump, "Player", "Player")["timesOfBounced"]},
            {"isPlayerAlive", DumpedFields(dump, "Player", "Player")["isPlayerAlive"]},
            {"SaveData", dump["settings"].value("SaveData", json())},
            {"panels", dump["panels"]}};
}

TEST(Window, TheFirstLevelsSolutionClearsInTheWindowAsItDoesHeadless) {
    WindowAndHeadless runs;
    const std::filesystem::path solution =
        std::filesystem::path(DEFLECT_SOURCE_DIR) / "scenes" / "solutions" / "Level_1.script";
    const std::string problem = runs.Run(ReadText(solution), 7.5);
    if (problem == "skip") GTEST_SKIP() << "Xvfb is not installed; the test needs a display";
    ASSERT_EQ(problem, "");
    const json window = Outcome(runs.Dump("window")), headless = Outcome(runs.Dump("headless"));
    EXPECT_EQ(window, headless);
    EXPECT_TRUE(PanelShown(runs.Dump("window"), "PanelClear")) << window;
}

// Wheels, lights and doorways, watched: the solver's drags land on the same frames in the window.
TEST(Window, AWatchedSolutionPlaysInTheWindowAsItDoesHeadless) {
    WindowAndHeadless runs;
    const std::string problem = runs.Run("", 10, {"--watch", "Level_24"});
    if (problem == "skip") GTEST_SKIP() << "Xvfb is not installed; the test needs a display";
    ASSERT_EQ(problem, "");
    const json window = Outcome(runs.Dump("window")), headless = Outcome(runs.Dump("headless"));
    EXPECT_EQ(window, headless);
    EXPECT_NE(window["SaveData"].dump().find("_24:A"), std::string::npos) << window;
}

TEST(Window, ADeathWithoutPlatesComesOnTheSameFrameInTheWindowAsHeadless) {
    WindowAndHeadless runs;
    const std::string problem = runs.Run(kCloseHowToPlay, 6);
    if (problem == "skip") GTEST_SKIP() << "Xvfb is not installed; the test needs a display";
    ASSERT_EQ(problem, "");
    const json window = Outcome(runs.Dump("window")), headless = Outcome(runs.Dump("headless"));
    EXPECT_EQ(window, headless);
    EXPECT_EQ(window["isPlayerAlive"], false) << window;
}

// A player's way in, with the mouse: the title's Play button, a drag through the stage select's
// cards, a click on a level the record opens, and Escape to pause it.
TEST(Window, FromTheTitleTheMouseReachesALevelThroughTheStageSelect) {
    ScratchDir dir;
    const RunResult set = RunDeflect({"settings", "set", "SaveData", "string", "s_1:A_2:B_3:F",
                                      "--data", (dir / "data").string()});
    ASSERT_EQ(set.exitCode, 0) << set.err;
    WindowedGame game(dir, {}, "platform = \"android\"\n");
    if (!game.HaveXvfb()) GTEST_SKIP() << "Xvfb is not installed; the test needs a display";
    ASSERT_EQ(game.Start(), "");
    const json title = dir.ReadJson("ready.json");
    ASSERT_EQ(title["scene"], "TitleScreenScene");
    game.Click(WindowedGame::OnWindow(title, "BtGoToStageSelectScene"));
    const auto stages =
        WaitForEvent(game.Trace(), "scene-loaded", "scene", "StageSelectScene", 10s);
    ASSERT_TRUE(stages) << "the click on Play did not reach the stage select";

    // Across the cards, 200 pixels to the left; the fling carries on a little after.
    game.Drag({500, 390}, {{450, 390}, {350, 390}, {300, 390}});
    const auto scrolled = game.DumpAfter((*stages)["realTime"].get<double>() + 2);
    ASSERT_TRUE(scrolled);
    const double view = DumpedObject(*scrolled, "ScrollViewOfLevels")["position"][0];
    const double content =
        DumpedObject(*scrolled, "ContentOfScrollViewInLevelSelectScene")["position"][0];
    EXPECT_LT(content - view, -150) << "the drag scrolled the cards";
    ASSERT_FALSE(DumpedFields(*scrolled, "ScrollViewOfLevels", "ScrollView")["dragging"]);
    ASSERT_TRUE(Interactable(*scrolled, "BtGoTo:Level_3"));
    EXPECT_FALSE(Interactable(*scrolled, "BtGoTo:Level_4"));

    game.Click(WindowedGame::OnWindow(*scrolled, "BtGoTo:Level_3"));
    const auto level = WaitForEvent(game.Trace(), "scene-loaded", "scene", "Level_3", 10s);
    ASSERT_TRUE(level) << "the click on the card did not enter Level_3";
    const auto launch = WaitForEvent(game.Trace(), "launch", "", nullptr, 20s);
    ASSERT_TRUE(launch) << "no launch";
    game.PressEscape();
    const auto paused = game.DumpAfter((*launch)["realTime"].get<double>() + 1);
    ASSERT_TRUE(paused);
    EXPECT_EQ((*paused)["scene"], "Level_3");
    EXPECT_TRUE(PanelShown(*paused, "PanelPause")) << (*paused)["panels"];
    EXPECT_EQ((*paused)["timeScale"], 0.0);

    const auto [status, log] = game.Stop();
    ASSERT_TRUE(status) << "the game did not stop";
    EXPECT_EQ(*status, 0) << log;
}

// A player's window plays the phone game; --platform or the configuration keep the other
// identity, and headless runs stay desktop.
TEST(Window, APlayersWindowIsTheAndroidGameUnlessToldOtherwise) {
    const std::optional<std::filesystem::path> xvfb = OnPath("Xvfb");
    if (!xvfb) GTEST_SKIP() << "Xvfb is not installed; the test needs a display";
    ScratchDir dir;
    VirtualDisplay display(*xvfb, dir / "xvfb.log");
    ASSERT_FALSE(display.name().empty());
    dir.Write("desktop.toml", "platform = \"desktop\"\n");
    const struct {
        std::vector<std::string> args;
        const char* platform;
    } cases[] = {{{}, "android"},
                 {{"--platform", "desktop"}, "desktop"},
                 {{"--config", (dir / "desktop.toml").string()}, "desktop"},
                 {{"--headless"}, "desktop"}};
    for (const auto& c : cases) {
        std::vector<std::string> args = {DEFLECT_BINARY,
                                         "--seconds",
                                         "0.3",
                                         "--data",
                                         (dir / "data").string(),
                                         "--trace",
                                         (dir / "t.jsonl").string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Child game(args,
                   {"DISPLAY=" + display.name(), "SDL_AUDIODRIVER=dummy", "SDL_VIDEODRIVER=x11",
                    "LSAN_OPTIONS=detect_leaks=0"},
                   dir / "game.log");
        ASSERT_EQ(game.Wait(30s), 0) << ReadText(dir / "game.log");
        const std::vector<json> start = TraceEvents(dir / "t.jsonl", "start");
        ASSERT_EQ(start.size(), 1u);
        EXPECT_EQ(start[0]["platform"], c.platform) << ::testing::PrintToString(c.args);
    }
}

// A page where nothing moves shows no new pictures, yet what the player does and what the window
// loses still shows: the mouse over a button changes its look and away puts it back, a window taken
// off the screen and put back shows its picture again.
TEST(Window, AStillPageShowsAHoverAndGetsItsPictureBackWhenUncovered) {
    ScratchDir dir;
    WindowedGame game(dir, {"--scene", "Page_Options"}, "platform = \"android\"\n");
    if (!game.HaveXvfb()) GTEST_SKIP() << "Xvfb is not installed; the test needs a display";
    ASSERT_EQ(game.Start(), "");
    const json page = dir.ReadJson("ready.json");
    const Vec2Px button = WindowedGame::OnWindow(page, "BtOnOffPanelPlayLogsOfGroupOfGame");
    // Beside the caption, on the button's face.
    const Vec2Px face{button.x - 110, button.y};
    // The window's picture once it shows what is asked of it, or the last one read when it never
    // does within the time: the loaded machine decides how long the game takes to draw.
    const auto pictureWhen = [&game](const std::function<bool(const WindowPicture&)>& shows) {
        std::optional<WindowPicture> picture;
        for (auto end = std::chrono::steady_clock::now() + 20s;
             std::chrono::steady_clock::now() < end; std::this_thread::sleep_for(50ms)) {
            picture = game.Picture();
            if (picture && shows(*picture)) break;
        }
        return picture;
    };
    // Still: the same picture twice running.
    std::optional<WindowPicture> last;
    const auto still = pictureWhen([&last](const WindowPicture& now) {
        const bool same = last && now == *last;
        last = now;
        return same;
    });
    ASSERT_TRUE(still) << "the window cannot be read";

    game.MoveMouse(button);
    const auto hovered = pictureWhen([&](const WindowPicture& now) {
        return now.At(face.x, face.y) != still->At(face.x, face.y);
    });
    ASSERT_TRUE(hovered);
    EXPECT_NE(hovered->At(face.x, face.y), still->At(face.x, face.y)) << "the hover shows";

    game.HideAndShow();
    const auto shownAgain = pictureWhen([&](const WindowPicture& now) { return now == *hovered; });
    ASSERT_TRUE(shownAgain);
    EXPECT_TRUE(*shownAgain == *hovered) << "the picture is back whole";

    game.MoveMouse({640, 710});
    const auto left = pictureWhen([&](const WindowPicture& now) { return now == *still; });
    ASSERT_TRUE(left);
    EXPECT_TRUE(*left == *still) << "the button looks as before the hover";

    const auto [status, log] = game.Stop();
    ASSERT_TRUE(status) << "the game did not stop";
    EXPECT_EQ(*status, 0) << log;
}

}  // namespace
}  // namespace deflect::testing
