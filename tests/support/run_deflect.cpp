/*
 * Starts programs as child processes and gathers what they leave behind. RunDeflect puts the game
 * binary in front of the arguments and calls RunProgram, which has StartProgram send both output
 * streams to files in a ScratchDir, waits for the end and reads them back. StartProgram by itself
 * returns at once and leaves it to the caller to reap the process.
 */
#include "tests/support/run_deflect.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <utility>

extern char** environ;

namespace deflect::testing {
namespace {
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
}  // namespace

ScratchDir::ScratchDir() {
    std::random_device device;
    path_ = std::filesystem::temp_directory_path() /
            ("deflect-scenario-" + std::to_string(device()) + std::to_string(device()));
    std::filesystem::create_directories(path_);
}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void ScratchDir::Write(const std::string& name, const std::string& text) const {
    std::ofstream(path_ / name) << text;
}

nlohmann::json ScratchDir::ReadJson(const std::string& name) const {
    std::ifstream in(path_ / name);
    if (!in) throw std::runtime_error("no file " + (path_ / name).string());
    return nlohmann::json::parse(in);
}

RunResult RunDeflect(const std::vector<std::string>& args, const ProcessControl& control) {
    std::vector<std::string> argv{DEFLECT_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(std::move(argv), {}, control);
}

pid_t StartProgram(std::vector<std::string> argv, const std::filesystem::path& out,
                   const std::filesystem::path& err, const std::filesystem::path& workingFolder,
                   const std::vector<std::string>& environment) {
    // posix_spawn wants arrays of char* ended by a null. These pointers reach into argv's own
    // strings, which must not change or move until the spawn is done.
    std::vector<char*> pointers;
    for (std::string& arg : argv) pointers.push_back(arg.data());
    pointers.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // Output goes to files, not pipes: a child that prints a lot cannot block on a full pipe while
    // its parent sits in waitpid.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (!workingFolder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
    // Additions come before the inherited entries because getenv takes the first match: with
    // NAME=a added and NAME=b inherited, the child sees a.
    std::vector<std::string> entries = environment;
    for (char** entry = environ; *entry != nullptr; ++entry) entries.emplace_back(*entry);
    std::vector<char*> environmentPointers;
    for (std::string& entry : entries) environmentPointers.push_back(entry.data());
    environmentPointers.push_back(nullptr);

    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, pointers[0], &actions, nullptr, pointers.data(),
                                    environmentPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot start " + argv[0]);
    return pid;
}

RunResult RunProgram(std::vector<std::string> argv, const std::filesystem::path& workingFolder,
                     const ProcessControl& control) {
    ScratchDir capture;
    const std::filesystem::path outFile = capture / "stdout";
    const std::filesystem::path errFile = capture / "stderr";
    const pid_t pid =
        StartProgram(std::move(argv), outFile, errFile, workingFolder, control.environment);

    int status = 0;
    waitpid(pid, &status, 0);
    RunResult result;
    // A run ended by SIGKILL (9) gives 128 + 9 = 137. A program may also exit with 137 by itself,
    // so killed looks at the signal and not at this number.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    result.out = ReadFile(outFile);
    result.err = ReadFile(errFile);
    return result;
}

}  // namespace deflect::testing
