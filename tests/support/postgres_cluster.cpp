#include "tests/support/postgres_cluster.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <vector>

#include <pqxx/pqxx>

#include "tests/support/run_deflect.h"

namespace deflect::testing {
namespace {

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

PostgresCluster::PostgresCluster(FromBackup, const PostgresCluster& primary)
    : settings_(primary.settings_) {
    MakeFolder();
    RunTool("pg_basebackup", {"-h", primary.folder_.string(), "-U", "admin", "-D",
                              (folder_ / "data").string(), "-R", "--checkpoint=fast"});
    Start();
}

PostgresCluster::~PostgresCluster() {
    try {
        if (running_)
            RunTool("pg_ctl", {"-D", (folder_ / "data").string(), "-m", "immediate", "-w", "stop"});
    } catch (const std::exception&) {
        // Nothing more can be done in a destructor; the folder goes all the same.
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

void PostgresCluster::MakeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "deflect-pg-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make " + pattern);
    folder_ = pattern;
    if (!RunAsRoot()) return;
    const passwd* nobody = ::getpwnam("nobody");
    const group* nogroup = ::getgrnam("nogroup");
    if (!nobody || !nogroup || ::chown(folder_.c_str(), nobody->pw_uid, nogroup->gr_gid) != 0)
        throw std::runtime_error("cannot give " + folder_.string() + " to nobody");
}

void PostgresCluster::RunTool(const std::string& tool, std::vector<std::string> args) const {
    std::vector<std::string> argv;
    if (RunAsRoot())
        argv = {DEFLECT_SETPRIV, "--reuid=nobody", "--regid=nogroup", "--clear-groups"};
    argv.push_back((std::filesystem::path(DEFLECT_POSTGRES_BIN) / tool).string());
    argv.insert(argv.end(), args.begin(), args.end());
    const RunResult run = RunProgram(argv, folder_);
    if (run.exitCode != 0) throw std::runtime_error(tool + " failed: " + run.out + run.err);
}

void PostgresCluster::Start() {
    RunTool(
        "pg_ctl",
        {"-D", (folder_ / "data").string(), "-l", (folder_ / "log").string(), "-w", "-o",
         "-c listen_addresses='' -c unix_socket_directories=" + folder_.string() + " " + settings_,
         "start"});
    running_ = true;
}

void PostgresCluster::Stop() {
    RunTool("pg_ctl", {"-D", (folder_ / "data").string(), "-m", "fast", "-w", "stop"});
    running_ = false;
}

std::string PostgresCluster::Connection(const std::string& database) const {
    return "host=" + folder_.string() + " user=admin dbname=" + database;
}

void PostgresCluster::CreateDatabase(const std::string& name) const {
    pqxx::connection connection(Connection());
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
