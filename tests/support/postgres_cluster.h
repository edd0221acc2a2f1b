#pragma once
// A private PostgreSQL cluster for one test: initdb into a fresh folder, reached only through a
// socket in that folder, stopped and removed with the object. PostgreSQL refuses to run as root,
// so a test run by root runs the cluster as "nobody".

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace deflect::testing {

class PostgresCluster {
public:
    // Settings a test may take: fast, and unsafe, as nothing outlives the test.
    static constexpr const char* kTestSettings =
        "-c fsync=off -c synchronous_commit=off -c full_page_writes=off";

    // `settings`: more server options, "-c name=value ...".
    explicit PostgresCluster(std::string settings = kTestSettings);
    ~PostgresCluster();
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;

    // A libpq connection string to a database of this cluster, as its superuser "admin".
    std::string Connection(const std::string& database = "postgres") const;
    // The folder of its socket, for tools that take a host (psql -h, pgbench -h).
    std::string SocketFolder() const { return folder_.string(); }
    void CreateDatabase(const std::string& name) const;
    // Runs statements (no results) on a database.
    void Execute(const std::string& database, const std::string& sql) const;

    // A streaming replica of this cluster, made from a base backup and started.
    std::unique_ptr<PostgresCluster> StartReplica() const;

    void Stop();
    void Start();
    // Stops every process of the cluster where it stands (SIGSTOP), as a machine that hangs
    // would, and lets them go on.
    void Pause();
    void Resume();
    // Of a replica: stops receiving the primary's WAL, as a slow link would, and goes on.
    void PauseReplication();
    void ResumeReplication();
    // Kills every process of the cluster at once (SIGKILL), as a crash would.
    void Kill();
    // Of a replica: ends its recovery, so it takes writes as a primary; returns once it does.
    void Promote();

private:
    struct FromBackup {};
    PostgresCluster(FromBackup, const PostgresCluster& primary);

    void MakeFolder();
    // The command line of a PostgreSQL program run as the cluster's owner.
    std::vector<std::string> AsOwner(const std::string& tool, std::vector<std::string> args) const;
    // Runs one to its end; throws with its output when it fails.
    void RunTool(const std::string& tool, std::vector<std::string> args) const;
    bool Ready() const;
    // Signals the postmaster and waits for it to end.
    void End(int signal);
    // Sends a signal to the postmaster and each of its children, or to the children whose
    // process title starts with `title` ("postgres: walreceiver").
    void SignalAll(int signal, const std::string& title = {}) const;

    std::filesystem::path folder_;
    std::string settings_;
    pid_t postmaster_ = -1;
    bool running_ = false;
};

}  // namespace deflect::testing
