#pragma once
// Database connections shared by the request threads: each request leases one for its length.
// Connections are made when first needed and replaced when they break, so a database restart
// costs the requests in flight and no more. A lease has a time limit: past it the connection is
// cut and the work on it fails (pqxx::broken_connection), however the database behaves.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <pqxx/connection>

#include "server/connection_watchdog.h"

namespace deflect::server {

class ConnectionPool {
public:
    using Clock = std::chrono::steady_clock;
    // Runs on every new connection (statements to prepare).
    using Setup = std::function<void(pqxx::connection&)>;

    struct Options {
        int size = 16;
        Clock::duration leaseTime = std::chrono::seconds(10);
        // More server settings for its sessions ("synchronous_commit=on").
        std::vector<std::string> settings;

        bool operator==(const Options&) const = default;
    };

    ConnectionPool(std::string connectionString, Options options, Setup setup);

    // A connection, and a duplicate of its socket for the watchdog, made once with it.
    class Pooled {
    public:
        explicit Pooled(std::unique_ptr<pqxx::connection> connection);
        ~Pooled();
        Pooled(Pooled&& other) noexcept;
        Pooled& operator=(Pooled&& other) noexcept;

        pqxx::connection& Connection() const { return *connection_; }
        int WatchedSocket() const { return socket_; }

    private:
        std::unique_ptr<pqxx::connection> connection_;
        int socket_ = -1;
    };

    class Lease {
    public:
        Lease(ConnectionPool& pool, Pooled pooled);
        ~Lease();
        Lease(Lease&& other) noexcept;
        Lease& operator=(Lease&&) = delete;
        pqxx::connection& operator*() const { return pooled_.Connection(); }
        pqxx::connection* operator->() const { return &pooled_.Connection(); }

    private:
        ConnectionPool* pool_;
        Pooled pooled_;
        ConnectionWatchdog::Ticket ticket_ = 0;
    };

    // Waits for a free slot; throws pqxx::broken_connection when the database cannot be reached.
    Lease Acquire();

    const std::string& ConnectionString() const { return connectionString_; }
    const Options& Settings() const { return options_; }
    int Leased() const;
    int Idle() const;

    // A database found out of reach is left alone for a while (reads go elsewhere), then tried
    // again.
    bool Away() const { return Clock::now().time_since_epoch().count() < awayUntil_.load(); }
    void SetAway(Clock::duration howLong);

private:
    void Return(std::optional<Pooled> pooled);

    const std::string connectionString_;
    // The connection string with the session's time limits and settings added.
    const std::string sessionString_;
    const Options options_;
    const Setup setup_;
    ConnectionWatchdog watchdog_;
    mutable std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<Pooled> idle_;
    int free_;  // slots not leased, with or without a connection
    std::atomic<Clock::rep> awayUntil_{0};
};

// A libpq connection string (key=value or a URI) with a connect time limit, a statement time
// limit and more server settings added: the given settings win over the string's own.
std::string WithSessionSettings(const std::string& connectionString,
                                std::chrono::seconds connectTimeout,
                                const std::vector<std::string>& settings);

}  // namespace deflect::server
