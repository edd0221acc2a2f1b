/*
 * Runs a throwaway PostgreSQL server and lets a test stop, freeze, crash or promote it. Both
 * constructors make a folder, fill its data directory with a PostgreSQL tool and hand over to
 * Start, which launches the server as a direct child and polls until it is ready. postmaster_ and
 * running_ are the shared state: the first names the process to signal and reap, the second tells
 * the destructor whether one is left. After Stop, Start may follow on the same data.
 */
#include "tests/support/postgres_cluster.h"

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include <pqxx/pqxx>

#include "tests/support/dump_reading.h"
#include "tests/support/run_deflect.h"

namespace deflect::testing {
namespace {

// A bound, not a speed goal: a cluster starts in a fraction of a second.
constexpr auto kStartBound = std::chrono::seconds(30);

bool RunAsRoot() {
    return ::geteuid() == 0;
}

}  // namespace

PostgresCluster::PostgresCluster(std::string settings) : settings_(std::move(settings)) {
    MakeFolder();
    RunTool("initdb", {"-D", (folder_ / "data").string(), "-U", "admin", "--auth=trust",
                       "--no-sync", "-E", "UTF8", "--locale=C.UTF-8"});
    Start();
}

// The primary must be running, since pg_basebackup copies it through its socket. -R writes the
// standby marker and connection settings into the copy, which is why the plain Start below brings
// up a replica.
PostgresCluster::PostgresCluster(FromBackup, const PostgresCluster& primary)
    : settings_(primary.settings_) {
    MakeFolder();
    RunTool("pg_basebackup", {"-h", primary.folder_.string(), "-U", "admin", "-D",
                              (folder_ / "data").string(), "-R", "--checkpoint=fast"});
    Start();
}

PostgresCluster::~PostgresCluster() {
    // Immediate shutdown: nothing of it is kept; a process the test stopped is let go first.
    if (running_) {
        // A process held by SIGSTOP would not act on SIGQUIT, and the wait in End would then never
        // return.
        SignalAll(SIGCONT);
        End(SIGQUIT);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

void PostgresCluster::MakeFolder() {
    // mkdtemp fills in the X's in place and makes a folder only its owner may enter, so a root run
    // has to hand it to the user the server runs as.
    std::string pattern = (std::filesystem::temp_directory_path() / "deflect-pg-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make " + pattern);
    folder_ = pattern;
    if (!RunAsRoot()) return;
    const passwd* nobody = ::getpwnam("nobody");
    const group* nogroup = ::getgrnam("nogroup");
    if (!nobody || !nogroup || ::chown(folder_.c_str(), nobody->pw_uid, nogroup->gr_gid) != 0)
        throw std::runtime_error("cannot give " + folder_.string() + " to nobody");
}

// setpriv replaces itself with the tool, so the process id StartProgram returns is the server's
// own, fit for waitpid and for matching parents in SignalAll.
std::vector<std::string> PostgresCluster::AsOwner(const std::string& tool,
                                                  std::vector<std::string> args) const {
    std::vector<std::string> argv{DEFLECT_SETPRIV};
    if (RunAsRoot())
        argv.insert(argv.end(), {"--reuid=nobody", "--regid=nogroup", "--clear-groups"});
    // A test that dies, however it dies, takes its cluster with it.
    argv.insert(argv.end(), {"--pdeathsig", "SIGQUIT"});
    argv.push_back((std::filesystem::path(DEFLECT_POSTGRES_BIN) / tool).string());
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

void PostgresCluster::RunTool(const std::string& tool, std::vector<std::string> args) const {
    const RunResult run = RunProgram(AsOwner(tool, std::move(args)), folder_);
    if (run.exitCode != 0) throw std::runtime_error(tool + " failed: " + run.out + run.err);
}

void PostgresCluster::Start() {
    // With no TCP address and the socket in its own folder, clusters running side by side cannot
    // collide over a port.
    std::vector<std::string> args = {"-D", (folder_ / "data").string(),
                                     "-c", "listen_addresses=",
                                     "-c", "unix_socket_directories=" + folder_.string()};
    // Split at whitespace: "-c fsync=off" becomes two arguments, so a value holding a space cannot
    // be passed this way.
    std::istringstream settings(settings_);
    for (std::string word; settings >> word;) args.push_back(word);
    // The postmaster is this process's own child, not pg_ctl's daemon.
    postmaster_ =
        StartProgram(AsOwner("postgres", args), folder_ / "out", folder_ / "log", folder_);
    running_ = true;
    const auto end = std::chrono::steady_clock::now() + kStartBound;
    while (std::chrono::steady_clock::now() < end) {
        if (Ready()) return;
        int status = 0;
        // With WNOHANG this is 0 while the server lives. A match means it has ended and is reaped,
        // so running_ must go false, or the destructor would signal a number that is no longer its
        // child.
        if (::waitpid(postmaster_, &status, WNOHANG) == postmaster_) {
            running_ = false;
            throw std::runtime_error("postgres stopped at start: " + ReadText(folder_ / "log"));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    End(SIGQUIT);
    throw std::runtime_error("postgres did not start: " + ReadText(folder_ / "log"));
}

bool PostgresCluster::Ready() const {
    // The postmaster's status, on the eighth line of its pid file.
    std::ifstream file(folder_ / "data" / "postmaster.pid");
    std::string line;
    // A missing file leaves the line empty, and Start polls again.
    for (int i = 0; i < 8 && std::getline(file, line); ++i) {
    }
    return line.starts_with("ready");
}

void PostgresCluster::End(int signal) {
    ::kill(postmaster_, signal);
    int status = 0;
    ::waitpid(postmaster_, &status, 0);
    running_ = false;
}

void PostgresCluster::SignalAll(int signal, const std::string& title) const {
    std::vector<pid_t> processes;
    if (title.empty()) processes.push_back(postmaster_);
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        // "pid (comm) state ppid ...": the command may hold spaces and parentheses.
        const std::string stat = ReadText(entry.path() / "stat");
        // The last ')' closes the command: "812 (a) b) S 790 1" leaves " S 790 1", giving state S
        // and parent 790.
        const size_t end = stat.rfind(')');
        if (end == std::string::npos) continue;
        std::istringstream fields(stat.substr(end + 1));
        std::string state;
        pid_t parent = 0;
        if (fields >> state >> parent && parent == postmaster_)
            processes.push_back(std::stoi(name));
    }
    // Sent only once the list is complete: killing the postmaster earlier would give its children
    // another parent and hide them from the scan.
    for (const pid_t process : processes) ::kill(process, signal);
}

void PostgresCluster::Pause() {
    SignalAll(SIGSTOP);
}

void PostgresCluster::Resume() {
    SignalAll(SIGCONT);
}

void PostgresCluster::PauseReplication() {
    SignalAll(SIGSTOP, "postgres: walreceiver");
}

void PostgresCluster::ResumeReplication() {
    SignalAll(SIGCONT, "postgres: walreceiver");
}

void PostgresCluster::Kill() {
    SignalAll(SIGKILL);
    int status = 0;
    ::waitpid(postmaster_, &status, 0);
    running_ = false;
}

void PostgresCluster::Promote() {
    RunTool("pg_ctl", {"promote", "-w", "-D", (folder_ / "data").string()});
}

void PostgresCluster::Stop() {
    // Fast shutdown: clients are told, the cluster is left whole.
    End(SIGINT);
}

std::string PostgresCluster::Connection(const std::string& database) const {
    // libpq takes a host that begins with a slash as a socket folder.
    return "host=" + folder_.string() + " user=admin dbname=" + database;
}

void PostgresCluster::CreateDatabase(const std::string& name) const {
    pqxx::connection connection(Connection());
    // PostgreSQL refuses CREATE DATABASE inside a transaction block.
    pqxx::nontransaction work(connection);
    work.exec0("CREATE DATABASE " + work.quote_name(name));
}

void PostgresCluster::Execute(const std::string& database, const std::string& sql) const {
    pqxx::connection connection(Connection(database));
    pqxx::work work(connection);
    work.exec0(sql);
    work.commit();
}

std::unique_ptr<PostgresCluster> PostgresCluster::StartReplica() const {
    return std::unique_ptr<PostgresCluster>(new PostgresCluster(FromBackup{}, *this));
}

}  // namespace deflect::testing
