/*
 * Runs the real server binary for a test, with its configuration and output in a scratch folder.
 * Start writes the configuration, migrates if asked, launches the server and polls its stderr.
 * That log is the channel back: Start reads the bound port from it, and Reload the outcome of a
 * reload. port_ holds first the wanted port and then the bound one, which later configurations
 * repeat, so a restart keeps the address. A negative pid_ means there is nothing to stop.
 */
#include "tests/support/server_process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "tests/support/run_deflect.h"

namespace deflect::testing {
namespace {

using namespace std::chrono_literals;
// A bound, not a speed goal: a server starts in a few milliseconds.
constexpr auto kStartBound = 20s;

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::filesystem::path NewFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "deflect-server-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make " + pattern);
    return pattern;
}

}  // namespace

std::pair<int, std::string> RunServerCommand(const std::vector<std::string>& args) {
    std::vector<std::string> argv{DEFLECT_SERVER_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    const RunResult run = RunProgram(argv);
    return {run.exitCode, run.out + run.err};
}

ServerProcess::ServerProcess(Options options) : options_(std::move(options)), folder_(NewFolder()) {
    // The path of the new key goes into options_, so a restart uses the same key and KeyFile() can
    // name it.
    if (options_.keyFile.empty()) {
        options_.keyFile = folder_ / "token.key";
        const auto [status, output] = RunServerCommand({"make-key", options_.keyFile.string()});
        if (status != 0) throw std::runtime_error("make-key failed: " + output);
    }
    port_ = options_.port;
    Start();
}

ServerProcess::~ServerProcess() {
    Stop();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

std::string ServerProcess::Log() const {
    return ReadAll(folder_ / "stderr");
}

std::string ServerProcess::Output() const {
    return ReadAll(folder_ / "stdout");
}

void ServerProcess::WriteConfig() const {
    // Values go between the quotes as they are, so they must hold no quote or backslash.
    // extraConfig comes last: a TOML table opened in it would otherwise swallow the keys that
    // follow.
    std::ofstream(ConfigFile()) << "listen = \"127.0.0.1:" << port_ << "\"\n"
                                << "threads = " << options_.threads << "\n"
                                << "database = \"" << options_.database << "\"\n"
                                << "replica = \"" << options_.replica << "\"\n"
                                << "token_key_file = \"" << options_.keyFile.string() << "\"\n"
                                << options_.extraConfig << "\n";
}

// The new options replace the old ones whole, and no key is made here, so they must name a
// keyFile; a changed copy of Settings() does. Their port is not used, as the configuration is
// written from port_.
bool ServerProcess::Reload(Options options) {
    options_ = std::move(options);
    WriteConfig();
    auto answers = [this] {
        const std::string log = Log();
        size_t count = 0;
        for (const char* event : {"event=reloaded", "event=reload-failed"})
            for (size_t at = log.find(event); at != std::string::npos; at = log.find(event, at + 1))
                ++count;
        return count;
    };
    // The log still holds the answers to earlier reloads, so the wait is for the count to grow,
    // say from 1 to 2. It is taken before the signal, or a quick answer would already be in it.
    const size_t before = answers();
    ::kill(pid_, SIGHUP);
    const auto end = std::chrono::steady_clock::now() + kStartBound;
    while (answers() == before && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(5ms);
    // The last answer tells.
    const std::string log = Log();
    const size_t reloaded = log.rfind("event=reloaded"), failed = log.rfind("event=reload-failed");
    return reloaded != std::string::npos && (failed == std::string::npos || reloaded > failed);
}

void ServerProcess::Start() {
    WriteConfig();
    const std::filesystem::path config = ConfigFile();
    if (options_.migrate) {
        const auto [status, output] = RunServerCommand({"migrate", "--config", config.string()});
        if (status != 0) throw std::runtime_error("migrate failed: " + output);
    }

    // A test that dies, however it dies, takes its server with it.
    pid_ = StartProgram({DEFLECT_SETPRIV, "--pdeathsig", "SIGTERM", DEFLECT_SERVER_BINARY, "serve",
                         "--config", config.string()},
                        folder_ / "stdout", folder_ / "stderr", {}, options_.environment);

    // StartProgram empties the stderr file at each start, so a match comes from this run and not
    // from the one before.
    const std::regex listening(R"(listening on 127\.0\.0\.1:(\d+))");
    const auto end = std::chrono::steady_clock::now() + kStartBound;
    while (std::chrono::steady_clock::now() < end) {
        std::smatch found;
        const std::string said = Log();
        if (std::regex_search(said, found, listening)) {
            port_ = std::stoi(found[1]);
            return;
        }
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            // The process is already reaped, so a later Stop must not signal its number.
            pid_ = -1;
            throw std::runtime_error("deflect-server stopped at start: " + said);
        }
        std::this_thread::sleep_for(5ms);
    }
    Stop();
    throw std::runtime_error("deflect-server did not start listening");
}

void ServerProcess::Stop() {
    // Lets the destructor follow a test's own Stop without signalling twice.
    if (pid_ < 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
}

}  // namespace deflect::testing
