// The real window on a virtual X display: the mouse is dragged across it with xdotool during a
// level, and the state dump written when the game is told to stop shows what the drag did.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include "tests/support/run_deflect.h"

extern char** environ;

namespace deflect::testing {
namespace {
using nlohmann::json;
using namespace std::chrono_literals;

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

const json& Fields(const json& dump, const std::string& object, const std::string& type) {
    for (const json& entry : dump["objects"])
        if (entry["name"] == object)
            for (const json& component : entry["components"])
                if (component["type"] == type) return component["fields"];
    throw std::runtime_error("no " + type + " on " + object);
}

const json& Object(const json& dump, const std::string& name) {
    for (const json& entry : dump["objects"])
        if (entry["name"] == name) return entry;
    throw std::runtime_error("no object " + name);
}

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
    const auto xvfb = OnPath("Xvfb");
    if (!xvfb) GTEST_SKIP() << "Xvfb is not installed; the window test needs a virtual display";
    const auto xdotool = OnPath("xdotool");
    ASSERT_TRUE(xdotool) << "xdotool is not installed (scripts/packages.txt lists it)";
    ScratchDir dir;
    const VirtualDisplay display(*xvfb, dir / "xvfb.log");
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    dir.Write("level.json", WaitingLevel().dump());

    // SDL's X11 video and D-Bus keep a few blocks for the life of the process, and their
    // libraries leave the sanitizer no stack to tell them by; leaks are checked headless.
    // The script's dump says the loop is running with the level loaded: a window shown sooner
    // may not take input yet.
    dir.Write("ready.txt", "at 0.10 dump " + (dir / "ready.json").string() + "\n");
    Child game({DEFLECT_BINARY, "--scene-file", (dir / "level.json").string(), "--script",
                (dir / "ready.txt").string(), "--seconds", "30", "--data", (dir / "data").string(),
                "--dump", (dir / "d.json").string()},
               {"DISPLAY=" + display.name(), "SDL_AUDIODRIVER=dummy", "SDL_VIDEODRIVER=x11",
                "LSAN_OPTIONS=detect_leaks=0"},
               dir / "game.log");
    ASSERT_TRUE(game.Started());
    ASSERT_TRUE(WaitForFile(dir / "ready.json", 20s)) << "the game did not start";
    const std::string tool = "DISPLAY=" + display.name() + " timeout 20 " + xdotool->string();
    const std::string window = Shell(tool + " search --onlyvisible --name '^deflect$' | head -n 1");
    ASSERT_FALSE(window.empty()) << "no window appeared on " << display.name();
    const std::string id = window.substr(0, window.find('\n'));
    // Window pixels (640, 300) to (740, 300): y 420 on the game's y-up 1280x720 screen.
    Shell(tool + " mousemove --window " + id + " 640 300 mousedown 1 mousemove --window " + id +
          " 700 300 mousemove --window " + id + " 740 300 mouseup 1");
    // Stopped well inside the plate's fade, as a closed window would stop it.
    std::this_thread::sleep_for(150ms);
    game.Signal(SIGTERM);
    const std::optional<int> status = game.Wait(10s);
    ASSERT_TRUE(status) << "the game did not stop";
    std::ifstream logFile(dir / "game.log");
    const std::string log((std::istreambuf_iterator<char>(logFile)), {});
    ASSERT_EQ(*status, 0) << log;
    EXPECT_EQ(log.find("no display available"), std::string::npos) << log;

    const json dump = dir.ReadJson("d.json");
    const json& ball = Fields(dump, "Player", "Player");
    EXPECT_EQ(ball["touchStartPoint"], json({640, 420, -2}));
    EXPECT_EQ(ball["touchFinishPoint"], json({740, 420, -2}));
    EXPECT_EQ(ball["dragVector"], json({100, 0, 0}));

    const json& plate = Object(dump, "PlatePerp");
    const json& at = Object(dump, "Player")["position"];
    EXPECT_TRUE(Fields(dump, "PlatePerp", "BlockDurations")["isOn"]);
    EXPECT_NEAR(plate["position"][0].get<double>(), at[0].get<double>() + 0.33, 1e-4);
    EXPECT_NEAR(plate["position"][1].get<double>(), at[1].get<double>(), 1e-4);
    EXPECT_NEAR(plate["rotation"].get<double>(), 90, 1e-3) << "upright, across a drag to the right";
}

}  // namespace
}  // namespace deflect::testing
