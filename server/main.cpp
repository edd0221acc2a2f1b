// deflect-server: the leaderboard, achievement and saved-game server of the game.
//
//   deflect-server make-key FILE                    a new token key file (mode 0600)
//   deflect-server migrate --config FILE [--grant-to ROLE]
//   deflect-server serve --config FILE              SIGHUP reloads FILE, SIGTERM stops
//   deflect-server ban|unban --config FILE PLAYER   hides a player's scores, or shows them again
//   deflect-server --version
//
// Exit status 0 on a normal end, 1 when it cannot start or run, 2 on bad arguments.

#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <fmt/format.h>
#include <CLI/CLI.hpp>
#include <pqxx/pqxx>

#include "server/game_server.h"
#include "server/log_lines.h"
#include "server/player_bans.h"
#include "server/schema_migrations.h"
#include "server/server_config.h"
#include "server/token_key.h"

namespace deflect::server {
namespace {

// Requests begun when a stop is asked get this long to be answered.
constexpr auto kStopGrace = std::chrono::seconds(10);

void Say(const std::string& line) {
    std::fprintf(stderr, "deflect-server: %s\n", line.c_str());
}

int Migrate(const ServerConfig& config, const std::string& grantTo) {
    pqxx::connection connection(config.database);
    const int applied = server::Migrate(connection, grantTo);
    Say(fmt::format("schema at version {} ({} step(s) applied)", LatestSchemaVersion(), applied));
    return 0;
}

int ChangeBan(const ServerConfig& config, const std::string& playerId, bool ban) {
    pqxx::connection connection(config.database);
    pqxx::work work(connection);
    const BanChange change = ban ? BanPlayer(work, playerId) : UnbanPlayer(work, playerId);
    work.commit();
    switch (change) {
        case BanChange::Done:
            Say(fmt::format("player {} {}", playerId,
                            ban ? "is banned: their scores are hidden"
                                : "is no longer banned: their scores show again"));
            return 0;
        case BanChange::AlreadySo:
            Say(fmt::format("player {} {}", playerId,
                            ban ? "was banned already" : "was not banned"));
            return 0;
        case BanChange::NoSuchPlayer:
            break;
    }
    Say(fmt::format("there is no player {}", playerId));
    return 1;
}

// Every connection is a file descriptor: the soft limit (often 1024) is raised to the hard one.
void AllowManyConnections() {
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
    }
}

int Serve(const std::string& configFile, const ServerConfig& config) {
    // The signals are taken by this thread alone, with sigtimedwait: blocked before any other
    // thread starts, so all of them inherit the mask.
    sigset_t signals;
    sigemptyset(&signals);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&signals, signal);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    AllowManyConnections();

    GameServer server(configFile, config);
    const int port = server.Serve();
    LogLine(Severity::Info, "listening",
            fmt::format("listening on {}:{}{}", config.listenHost, port,
                        server.ReadsReplica() ? ", reading pages from the replica" : ""));
    const timespec wake{kLogWindow.count(), 0};
    while (true) {
        const int signal = sigtimedwait(&signals, nullptr, &wake);
        if (signal == SIGHUP)
            server.Reload();
        else if (signal == SIGINT || signal == SIGTERM)
            break;
        LogLeftOut();
    }
    if (!server.Stop(kStopGrace)) {
        // Workers still wait on a database that hangs: they end with the process, now.
        LogLine(Severity::Warning, "stopped",
                "stopped with requests still waiting for the database");
        std::_Exit(0);
    }
    LogLine(Severity::Info, "stopped", "stopped");
    return 0;
}

int Main(int argc, char** argv) {
    CLI::App app{"deflect-server: leaderboards, achievements and saved games for deflect"};
    app.set_version_flag("--version", fmt::format("deflect-server {} (schema version {})",
                                                  DEFLECT_VERSION, LatestSchemaVersion()));
    app.require_subcommand(1);
    std::string keyFile, configFile, grantTo;
    CLI::App* makeKey = app.add_subcommand("make-key", "write a new token key file (mode 0600)");
    makeKey->add_option("FILE", keyFile, "the key file")->required();
    CLI::App* migrate = app.add_subcommand("migrate", "bring the database schema up to date");
    migrate->add_option("--config", configFile, "the server's configuration")->required();
    migrate->add_option("--grant-to", grantTo, "the role the server runs as, given its rights");
    CLI::App* serve = app.add_subcommand("serve", "serve the game");
    serve->add_option("--config", configFile, "the server's configuration")->required();
    std::string playerId;
    CLI::App* ban = app.add_subcommand("ban", "hide a player's scores and refuse their new ones");
    CLI::App* unban = app.add_subcommand("unban", "show a banned player's scores again");
    for (CLI::App* command : {ban, unban}) {
        command->add_option("--config", configFile, "a configuration naming the schema's owner")
            ->required();
        command->add_option("PLAYER", playerId, "the player's id")->required();
    }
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
        if (*migrate) return Migrate(config, grantTo);
        if (*ban || *unban) return ChangeBan(config, playerId, ban->parsed());
        return Serve(configFile, config);
    } catch (const ServerConfigError& error) {
        Say(error.what());
        return 2;
    } catch (const std::exception& error) {
        Say(error.what());
        return 1;
    }
}

}  // namespace
}  // namespace deflect::server

int main(int argc, char** argv) {
    return deflect::server::Main(argc, argv);
}
