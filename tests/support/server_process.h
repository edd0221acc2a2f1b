#pragma once
// The real deflect-server, started for a test over a database of a private cluster: its own
// key file and configuration in a scratch folder, a free loopback port (or the one given), and
// SIGTERM when the object goes.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace deflect::testing {

class ServerProcess {
public:
    struct Options {
        std::string database;           // libpq connection string
        std::string replica;            // empty: none
        std::filesystem::path keyFile;  // empty: a new one in the folder
        std::string extraConfig;        // more TOML lines
        int port = 0;
        bool migrate = true;  // as the connection's user, before serving
        int threads = 8;
        std::vector<std::string> environment = {};  // more of it, "NAME=value"
    };

    // Migrates the database first (as the connection's user), then serves.
    explicit ServerProcess(Options options);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int Port() const { return port_; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    const std::filesystem::path& KeyFile() const { return options_.keyFile; }
    // Its configuration file, for the commands run beside it (ban, migrate).
    std::filesystem::path ConfigFile() const { return folder_ / "server.toml"; }
    // What it wrote to stderr so far (refusals it logged).
    std::string Log() const;
    // What it wrote to stdout so far (its access log).
    std::string Output() const;

    void Stop();
    // Starts again on the same port.
    void Start();
    // Writes the configuration anew and signals SIGHUP; waits for the server's word, and returns
    // whether it took the new configuration.
    bool Reload(Options options);
    const Options& Settings() const { return options_; }
    pid_t Pid() const { return pid_; }

private:
    void WriteConfig() const;

    Options options_;
    std::filesystem::path folder_;
    pid_t pid_ = -1;
    int port_ = 0;
};

// A deflect-server command run to its end: (exit status, stdout + stderr).
std::pair<int, std::string> RunServerCommand(const std::vector<std::string>& args);

}  // namespace deflect::testing
