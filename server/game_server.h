#pragma once
// The running server: the HTTP front, the queue of database work behind it, and what one
// configuration sets up (the token key, the connection pools, the game's interface, the page
// origins), replaced whole by a reload while the connections stay open. The access log and the
// metrics outlive reloads.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "server/access_log.h"
#include "server/cross_origin.h"
#include "server/game_api.h"
#include "server/http_server.h"
#include "server/metrics.h"
#include "server/server_config.h"
#include "server/work_queue.h"

namespace deflect::server {

class GameServer {
public:
    // Loads the key, checks the database's schema; throws std::runtime_error when it cannot
    // serve by this configuration.
    GameServer(std::filesystem::path configFile, const ServerConfig& config);
    ~GameServer();

    // Listens on the configured address and serves; returns the port. Throws when the address
    // cannot be had.
    int Serve();
    // Reads the configuration file again and serves by it from the next request on. A file that
    // cannot be used leaves the one in force, with an error line saying why. The listening
    // address and the thread counts stay until a restart.
    void Reload();
    // Answers the requests begun, for at most `grace`, and stops. False when some still wait
    // for the database after it: the process must then end without tearing the server down.
    bool Stop(std::chrono::milliseconds grace);

    bool ReadsReplica() const;

private:
    struct Setup;

    std::shared_ptr<const Setup> Build(const ServerConfig& config, const Setup* previous) const;
    void Handle(ApiRequest&& request, HttpServer::Respond respond);
    void Answered(std::string_view method, std::string_view route, int status,
                  std::chrono::steady_clock::duration took);
    ApiResponse MetricsPage(const Setup& setup) const;
    WorkQueue& QueueFor(const ApiRequest& request) const;

    const std::filesystem::path configFile_;
    Metrics metrics_;
    AccessLog accessLog_;
    std::atomic<std::shared_ptr<const Setup>> setup_;
    // Reads and writes wait apart: a write held up at its commit (a slow disk, a synchronous
    // standby) keeps no read waiting. Declared in this order so the queues end first: their last
    // jobs may still answer into the HTTP front's connections.
    std::unique_ptr<HttpServer> http_;
    std::unique_ptr<WorkQueue> reads_, writes_;
};

}  // namespace deflect::server
