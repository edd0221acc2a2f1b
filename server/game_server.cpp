/*
 * Runs the service: takes requests from the HTTP front, posts them to a read or a write queue, and
 * has a worker call GameApi or build the metrics page. What depends on the configuration and can
 * change while running sits in one immutable Setup behind a shared pointer. Each request loads
 * that pointer once and keeps its Setup to the end, while Reload builds a new one and swaps it in.
 * Construction builds the Setup, the front and the queues, Serve then starts listening, and Stop
 * closes the front before it ends the queues.
 */
#include "server/game_server.h"

#include <pqxx/pqxx>

#include <stdexcept>

#include <fmt/format.h>

#include "server/log_lines.h"
#include "server/schema_migrations.h"
#include "server/token_key.h"

namespace deflect::server {
namespace {

// Fractions of a second survive down to the millisecond and the rest is cut off: 0.25 gives 250
// ms, 0.0004 gives 0.
std::chrono::milliseconds Millis(double seconds) {
    return std::chrono::milliseconds(static_cast<int64_t>(seconds * 1000));
}

HttpLimits LimitsOf(const ServerConfig& config) {
    const ServerConfig::Limits& limits = config.limits;
    HttpLimits http;
    http.headerBytes = static_cast<size_t>(limits.headerBytes);
    http.headerFields = static_cast<size_t>(limits.headerFields);
    // The front has one body limit for every route, so it is that of the largest body, a saved
    // game.
    http.bodyBytes = static_cast<uint64_t>(limits.savedGameBytes);
    http.headerTime = Millis(limits.headerSeconds);
    http.bodyTime = Millis(limits.bodySeconds);
    http.idleTime = Millis(limits.idleSeconds);
    http.connections = static_cast<size_t>(limits.connections);
    http.connectionsPerAddress = static_cast<size_t>(limits.connectionsPerAddress);
    return http;
}

// The primary serves both queues, the replica only reads.
ConnectionPool::Options PrimaryOptions(const ServerConfig& config) {
    // Each queue has config.threads workers and a request holds at most one primary connection at
    // a time, so 8 threads need 16 connections for none to wait for a lease.
    ConnectionPool::Options options{2 * config.threads, Millis(config.limits.databaseSeconds), {}};
    // Part of the options that PoolFor compares, so switching it in a reload makes a new pool, and
    // with it a new CheckPrimary.
    if (config.synchronousReplication) options.settings.push_back("synchronous_commit=on");
    return options;
}

ConnectionPool::Options ReplicaOptions(const ServerConfig& config) {
    return {config.threads, Millis(config.limits.replicaSeconds), {}};
}

// The pool of the last setup when it would be made the same way, so a reload keeps its
// connections; else a new one.
std::shared_ptr<ConnectionPool> PoolFor(const std::string& database,
                                        const ConnectionPool::Options& options,
                                        const std::shared_ptr<ConnectionPool>& previous) {
    // An empty connection string means that no such database is configured; for the replica this
    // null is what sends reads to the primary.
    if (database.empty()) return nullptr;
    if (previous && previous->ConnectionString() == database && previous->Settings() == options)
        return previous;
    return std::make_shared<ConnectionPool>(database, options, GameApi::Prepare);
}

// Refuses a primary this build cannot serve: another schema version, or synchronous
// replication asked of a primary that names no synchronous standby.
void CheckPrimary(const ServerConfig& config) {
    // A connection of its own, closed on return, and not a lease from the pool. The limit is
    // rounded up to whole seconds, so 0.4 s becomes 1 and not 0.
    pqxx::connection connection(WithSessionSettings(
        config.database,
        std::chrono::ceil<std::chrono::seconds>(Millis(config.limits.databaseSeconds)), {}));
    const int version = SchemaVersion(connection);
    // A newer schema is refused just as an older one is.
    if (version != LatestSchemaVersion())
        throw std::runtime_error(fmt::format(
            "the database schema is at version {}, this server needs {}: run deflect-server "
            "migrate with the schema owner's connection",
            version, LatestSchemaVersion()));
    if (!config.synchronousReplication) return;
    pqxx::nontransaction read(connection);
    if (read.exec1("SHOW synchronous_standby_names")[0].as<std::string>().empty())
        throw std::runtime_error(
            "synchronous_replication is on, but the primary names no synchronous standby "
            "(synchronous_standby_names): its writes would not wait for any");
}

}  // namespace

// The pools are shared, so an old and a new Setup can use the same ones during a reload, and a
// replaced Setup lives until its last request lets go. Build fills the members by position, so
// their order here matters.
struct GameServer::Setup {
    std::shared_ptr<ConnectionPool> primary, replica;
    GameApi api;
    CrossOrigin crossOrigin;
};

GameServer::GameServer(std::filesystem::path configFile, const ServerConfig& config)
    : configFile_(std::move(configFile)) {
    // With no previous Setup the primary is always checked, so a wrong schema or an unreachable
    // database makes the constructor throw.
    setup_.store(Build(config, nullptr));
    accessLog_.Open(config.accessLog);
    // The callbacks use the queues, which are made only below; that works because Serve starts the
    // front later.
    http_ = std::make_unique<HttpServer>(
        config.ioThreads, LimitsOf(config),
        [this](ApiRequest&& request, HttpServer::Respond respond) {
            Handle(std::move(request), std::move(respond));
        },
        [this](std::string_view method, std::string_view route, int status,
               std::chrono::steady_clock::duration took) {
            Answered(method, route, status, took);
        });
    // Both queues get the full number of threads and their own allowance of waiting requests.
    for (std::unique_ptr<WorkQueue>* queue : {&reads_, &writes_})
        *queue = std::make_unique<WorkQueue>(config.threads,
                                             static_cast<size_t>(config.limits.queuedRequests));
}

GameServer::~GameServer() = default;

std::shared_ptr<const GameServer::Setup> GameServer::Build(const ServerConfig& config,
                                                           const Setup* previous) const {
    // Read anew at each build, so a reload also picks up a changed key file.
    const TokenKey key = TokenKey::Load(config.tokenKeyFile);
    auto primary =
        PoolFor(config.database, PrimaryOptions(config), previous ? previous->primary : nullptr);
    // A pool that was kept has the same connection string and settings as before, so its primary
    // is not checked again.
    if (!previous || primary != previous->primary) CheckPrimary(config);
    auto replica =
        PoolFor(config.replica, ReplicaOptions(config), previous ? previous->replica : nullptr);
    return std::make_shared<const Setup>(Setup{
        primary, replica, GameApi(config, key, primary, replica), CrossOrigin(config.pageOrigins)});
}

int GameServer::Serve() {
    const ServerConfig& config = setup_.load()->api.Config();
    // The port returned is the one Listen reports, not the configured number.
    const int port = http_->Listen(config.listenHost, config.listenPort);
    http_->Start();
    return port;
}

bool GameServer::ReadsReplica() const {
    return setup_.load()->replica != nullptr;
}

void GameServer::Reload() {
    try {
        const ServerConfig config = LoadServerConfig(configFile_);
        const std::shared_ptr<const Setup> previous = setup_.load();
        const ServerConfig& before = previous->api.Config();
        // What can fail comes before the swap. An exception from loading or building leaves the
        // current Setup in place, and the catch below only logs it.
        std::shared_ptr<const Setup> next = Build(config, previous.get());
        accessLog_.Open(config.accessLog);
        // Requests that load the pointer from here on use the new Setup; those already queued or
        // running finish by the one they hold.
        setup_.store(std::move(next));
        http_->SetLimits(LimitsOf(config));
        // These values were used once, when the front and the queues were made or began to listen,
        // so storing the new Setup does not apply them.
        if (config.listenHost != before.listenHost || config.listenPort != before.listenPort ||
            config.threads != before.threads || config.ioThreads != before.ioThreads ||
            config.limits.queuedRequests != before.limits.queuedRequests)
            LogLine(Severity::Warning, "restart-needed",
                    "listen, threads, io_threads and queued_requests take effect at the next "
                    "start");
        LogLine(Severity::Info, "reloaded",
                fmt::format("serving by {} as it is now", configFile_.string()));
    } catch (const std::exception& error) {
        LogLine(Severity::Error, "reload-failed",
                fmt::format("{}; still serving by the configuration in force", error.what()));
    }
}

bool GameServer::Stop(std::chrono::milliseconds grace) {
    http_->Stop(grace);
    // The HTTP front waited for the answers; what runs still is stuck in the database.
    constexpr auto kLastWait = std::chrono::seconds(1);
    // Both results are taken before they are combined: with the calls inside the && a stuck read
    // queue would keep the write queue from being told to stop.
    const bool readsEnded = reads_->StopWithin(kLastWait);
    const bool writesEnded = writes_->StopWithin(kLastWait);
    const bool ended = readsEnded && writesEnded;
    // The queues are destroyed only when both have ended. After a false the objects stay, as a
    // worker may still be using them.
    if (ended) {
        reads_.reset();
        writes_.reset();
    }
    return ended;
}

void GameServer::Handle(ApiRequest&& request, HttpServer::Respond respond) {
    // Loaded once, so that a reload in the middle cannot mix two configurations in one request.
    std::shared_ptr<const Setup> setup = setup_.load();
    // A preflight is answered on the calling thread and takes neither a place in a queue nor a
    // database connection.
    if (std::optional<ApiResponse> preflight = setup->crossOrigin.Preflight(request)) {
        respond(std::move(*preflight));
        return;
    }
    const bool metrics =
        request.method == "GET" && request.segments == std::vector<std::string>{"metrics"};
    // Past the 404 below, a null route can only mean the metrics page, and both callbacks depend
    // on that.
    const GameApi::Route* route = metrics ? nullptr : GameApi::Find(request);
    if (!metrics && !route) {
        ApiResponse answer = ErrorAnswer(404, "no-such-route", "no such route");
        setup->crossOrigin.Mark(request, answer);
        respond(std::move(answer));
        return;
    }
    // The request is moved into shared ownership because both callbacks need it and may run after
    // this function has returned; the original must not be used from here on.
    const auto shared = std::make_shared<const ApiRequest>(std::move(request));
    const auto mostWait = Millis(setup->api.Config().limits.queueSeconds);
    // The first callback does the work on a worker, the second answers 503 in its place. Both hold
    // the Setup, which keeps its pools and configuration alive while the request waits.
    QueueFor(*shared).Post(
        {[this, setup, shared, route, respond] {
             ApiResponse answer = route ? setup->api.Handle(*route, *shared) : MetricsPage(*setup);
             setup->crossOrigin.Mark(*shared, answer);
             respond(std::move(answer));
         },
         [setup, shared, route, respond] {
             ApiResponse answer = ErrorAnswer(503, "busy", "the server is busy: try again");
             answer.headers.emplace_back("Retry-After", "1");
             // GameApi::Handle, which otherwise fills in the route, has not run for this answer,
             // so it is set by hand.
             answer.route = route ? GameApi::RouteName(*route) : "/metrics";
             setup->crossOrigin.Mark(*shared, answer);
             respond(std::move(answer));
         },
         mostWait});
}

// Chosen by method alone: a sign-in is a POST and goes to the write queue though it only reads.
// Slow writes cannot take the threads that serve GET requests.
WorkQueue& GameServer::QueueFor(const ApiRequest& request) const {
    return request.method == "GET" ? *reads_ : *writes_;
}

void GameServer::Answered(std::string_view method, std::string_view route, int status,
                          std::chrono::steady_clock::duration took) {
    metrics_.Count(method, route, status, took);
    accessLog_.Write(method, route, status, took);
}

ApiResponse GameServer::MetricsPage(const Setup& setup) const {
    std::vector<Metrics::Gauge> gauges = {{"deflect_connections_open", "Client connections open.",
                                           "", static_cast<double>(http_->OpenConnections())}};
    const std::pair<const char*, const WorkQueue*> queues[] = {{"reads", reads_.get()},
                                                               {"writes", writes_.get()}};
    // One loop for each metric and not one for each queue: the Prometheus text format wants all
    // samples of a metric to stand together.
    for (const auto& [name, queue] : queues)
        gauges.push_back({"deflect_requests_queued", "Requests waiting for a database connection.",
                          fmt::format("queue=\"{}\"", name), static_cast<double>(queue->Queued())});
    for (const auto& [name, queue] : queues)
        gauges.push_back({"deflect_workers_busy", "Threads running a request's database work.",
                          fmt::format("queue=\"{}\"", name), static_cast<double>(queue->Busy())});
    for (const auto& [name, queue] : queues)
        gauges.push_back({"deflect_workers", "Threads for database work (threads each).",
                          fmt::format("queue=\"{}\"", name),
                          static_cast<double>(queue->Workers())});
    for (const auto& [name, pool] :
         {std::pair{"primary", setup.primary.get()}, std::pair{"replica", setup.replica.get()}}) {
        // The replica's pointer is null when none is configured, and its samples are then left
        // out.
        if (!pool) continue;
        gauges.push_back({"deflect_database_connections",
                          "Database connections, leased to a request or idle.",
                          fmt::format("pool=\"{}\",state=\"leased\"", name),
                          static_cast<double>(pool->Leased())});
        gauges.push_back(
            {"deflect_database_connections", "Database connections, leased to a request or idle.",
             fmt::format("pool=\"{}\",state=\"idle\"", name), static_cast<double>(pool->Idle())});
    }
    if (setup.replica) {
        // These values are reported if a query below fails: the page is still served, with the
        // replica shown as down.
        double up = 0, bytes = 0, seconds = 0;
        try {
            std::string replayed;
            {
                // The inner block returns the replica's connection before one is leased from the
                // primary, so this worker does not hold both at once.
                ConnectionPool::Lease lease = setup.replica->Acquire();
                pqxx::nontransaction read(*lease);
                // The replica is asked first. The primary's position is read later and has only
                // moved on, so the difference does not come out negative for a replica that
                // follows it. The coalesce gives an age of 0 when no transaction has been replayed
                // yet.
                const pqxx::row row = read.exec1(
                    "SELECT pg_last_wal_replay_lsn()::text,"
                    " coalesce(extract(epoch FROM now() - pg_last_xact_replay_timestamp()), 0)");
                replayed = row[0].as<std::string>();
                seconds = row[1].as<double>();
            }
            ConnectionPool::Lease lease = setup.primary->Acquire();
            pqxx::nontransaction read(*lease);
            bytes = read.exec_params1("SELECT pg_wal_lsn_diff(pg_current_wal_lsn(), $1::pg_lsn)",
                                      replayed)[0]
                        .as<double>();
            // Set last, so it is 1 only after both queries have succeeded.
            up = 1;
        } catch (const std::exception& error) {
            LogLine(Severity::Warning, "replica-unavailable",
                    fmt::format("the replica's lag cannot be read: {}", error.what()));
        }
        gauges.push_back(
            {"deflect_replica_up", "1 when the replica answered the metrics' query.", "", up});
        gauges.push_back({"deflect_replica_lag_bytes",
                          "WAL written on the primary and not yet replayed on the replica.", "",
                          bytes});
        gauges.push_back({"deflect_replica_replay_age_seconds",
                          "Time since the last transaction the replica replayed was committed.", "",
                          seconds});
    }
    ApiResponse page;
    page.body = metrics_.Text(gauges);
    // The content type of the Prometheus text format, where 0.0.4 is the format's version and not
    // this server's.
    page.contentType = "text/plain; version=0.0.4";
    page.route = "/metrics";
    return page;
}

}  // namespace deflect::server
