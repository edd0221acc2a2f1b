// deflect-server: the leaderboard, achievement and saved-game server of the game.
//
//   deflect-server make-key FILE                    a new token key file (mode 0600)
//   deflect-server migrate --config FILE [--grant-to ROLE]
//   deflect-server serve --config FILE
//
// Exit status 0 on a normal end, 1 when it cannot start or run, 2 on bad arguments.

#include <csignal>
#include <cstdio>
#include <thread>

#include <fmt/format.h>
#include <httplib.h>
#include <CLI/CLI.hpp>

#include "server/connection_pool.h"
#include "server/cross_origin.h"
#include "server/game_api.h"
#include "server/schema_migrations.h"
#include "server/server_config.h"
#include "server/token_key.h"

namespace deflect::server {
namespace {

constexpr time_t kIdleSeconds = 2;
constexpr size_t kRequestsPerConnection = 100000;

void Say(const std::string& line) {
    std::fprintf(stdout, "deflect-server: %s\n", line.c_str());
    std::fflush(stdout);
}

int Migrate(const ServerConfig& config, const std::string& grantTo) {
    pqxx::connection connection(config.database);
    const int applied = server::Migrate(connection, grantTo);
    Say(fmt::format("schema at version {} ({} step(s) applied)", LatestSchemaVersion(), applied));
    return 0;
}

void RequireSchema(const std::string& database) {
    pqxx::connection connection(database);
    const int version = SchemaVersion(connection);
    if (version != LatestSchemaVersion())
        throw std::runtime_error(fmt::format(
            "the database schema is at version {}, this server needs {}: run deflect-server "
            "migrate with the schema owner's connection",
            version, LatestSchemaVersion()));
}

// SIGINT and SIGTERM stop the server from a thread of their own; the library's stop is not
// safe inside a signal handler.
std::thread StopOnSignal(httplib::Server& server) {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    return std::thread([&server, signals] {
        int received = 0;
        sigwait(&signals, &received);
        server.stop();
    });
}

int Serve(const ServerConfig& config) {
    const TokenKey key = TokenKey::Load(config.tokenKeyFile);
    RequireSchema(config.database);
    ConnectionPool primary(config.database, config.threads, GameApi::Prepare);
    std::unique_ptr<ConnectionPool> replica;
    if (!config.replica.empty())
        replica =
            std::make_unique<ConnectionPool>(config.replica, config.threads, GameApi::Prepare);
    GameApi api(config, key, primary, replica.get());

    httplib::Server server;
    const int threads = config.threads;
    server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    server.set_payload_max_length(static_cast<size_t>(config.limits.savedGameBytes));
    // Answers are small: sent at once, not held back for a delayed acknowledgement.
    server.set_tcp_nodelay(true);
    // An idle connection holds one of the threads; a stop waits for it this long at most.
    server.set_keep_alive_timeout(kIdleSeconds);
    // The library's default closes a connection after 5 requests; a proxy's pooled connections
    // should live on.
    server.set_keep_alive_max_count(kRequestsPerConnection);
    api.Install(server);
    const CrossOrigin crossOrigin(config.pageOrigins);
    crossOrigin.Install(server);

    std::thread stopper = StopOnSignal(server);
    const int port = config.listenPort == 0 ? server.bind_to_any_port(config.listenHost)
                     : server.bind_to_port(config.listenHost, config.listenPort) ? config.listenPort
                                                                                 : -1;
    if (port < 0) {
        std::raise(SIGTERM);
        stopper.join();
        throw std::runtime_error(
            fmt::format("cannot listen on {}:{}", config.listenHost, config.listenPort));
    }
    Say(fmt::format("listening on {}:{}{}", config.listenHost, port,
                    replica ? ", reading pages from the replica" : ""));
    server.listen_after_bind();
    // Ends the signal thread if the server stopped any other way.
    std::raise(SIGTERM);
    stopper.join();
    Say("stopped");
    return 0;
}

int Main(int argc, char** argv) {
    CLI::App app{"deflect-server: leaderboards, achievements and saved games for deflect"};
    app.require_subcommand(1);
    std::string keyFile, configFile, grantTo;
    CLI::App* makeKey = app.add_subcommand("make-key", "write a new token key file (mode 0600)");
    makeKey->add_option("FILE", keyFile, "the key file")->required();
    CLI::App* migrate = app.add_subcommand("migrate", "bring the database schema up to date");
    migrate->add_option("--config", configFile, "the server's configuration")->required();
    migrate->add_option("--grant-to", grantTo, "the role the server runs as, given its rights");
    CLI::App* serve = app.add_subcommand("serve", "serve the game");
    serve->add_option("--config", configFile, "the server's configuration")->required();
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app.exit(error) == 0 ? 0 : 2;
    }
    try {
        if (*makeKey) {
            TokenKey::Create(keyFile);
            Say("key file " + keyFile + " is ready");
            return 0;
        }
        const ServerConfig config = LoadServerConfig(configFile);
        return *migrate ? Migrate(config, grantTo) : Serve(config);
    } catch (const ServerConfigError& error) {
        std::fprintf(stderr, "deflect-server: %s\n", error.what());
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "deflect-server: %s\n", error.what());
        return 1;
    }
}

}  // namespace
}  // namespace deflect::server

int main(int argc, char** argv) {
    return deflect::server::Main(argc, argv);
}
