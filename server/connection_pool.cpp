#include "server/connection_pool.h"

#include <libpq-fe.h>

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>
#include <pqxx/except>

namespace deflect::server {
namespace {

// libpq waits at least this long for a connection, whatever it is told.
constexpr std::chrono::seconds kShortestConnectTimeout{2};

std::string Quoted(std::string_view value) {
    std::string quoted = "'";
    for (const char c : value) {
        if (c == '\\' || c == '\'') quoted += '\\';
        quoted += c;
    }
    return quoted + "'";
}

}  // namespace

std::string WithSessionSettings(const std::string& connectionString,
                                std::chrono::seconds connectTimeout,
                                const std::vector<std::string>& settings) {
    char* error = nullptr;
    PQconninfoOption* parsed = PQconninfoParse(connectionString.c_str(), &error);
    if (!parsed) {
        const std::string why = error ? error : "out of memory";
        PQfreemem(error);
        throw pqxx::broken_connection("the connection string cannot be read: " + why);
    }
    std::string options;
    std::string text;
    for (const PQconninfoOption* option = parsed; option->keyword; ++option) {
        const std::string_view keyword = option->keyword;
        if (keyword == "options") {
            if (option->val) options = option->val;
        } else if (keyword != "connect_timeout" && option->val) {
            text += fmt::format("{}={} ", keyword, Quoted(option->val));
        }
    }
    PQconninfoFree(parsed);
    for (const std::string& setting : settings) options += " -c " + setting;
    text += fmt::format("connect_timeout={} options={}",
                        std::max(connectTimeout, kShortestConnectTimeout).count(), Quoted(options));
    return text;
}

ConnectionPool::ConnectionPool(std::string connectionString, Options options, Setup setup)
    : connectionString_(std::move(connectionString)),
      sessionString_([&] {
          const auto ms =
              std::chrono::duration_cast<std::chrono::milliseconds>(options.leaseTime).count();
          std::vector<std::string> settings = options.settings;
          settings.push_back(fmt::format("statement_timeout={}", ms));
          return WithSessionSettings(connectionString_,
                                     std::chrono::ceil<std::chrono::seconds>(options.leaseTime),
                                     settings);
      }()),
      options_(std::move(options)),
      setup_(std::move(setup)),
      free_(options_.size) {}

ConnectionPool::Lease::Lease(ConnectionPool& pool, std::unique_ptr<pqxx::connection> connection)
    : pool_(&pool), connection_(std::move(connection)) {
    // The database's own statement limit comes first; this one is for a database that hangs.
    ticket_ = pool.watchdog_.Arm(connection_->sock(),
                                 Clock::now() + pool.options_.leaseTime + kShortestConnectTimeout);
}

ConnectionPool::Lease::Lease(Lease&& other) noexcept
    : pool_(std::exchange(other.pool_, nullptr)),
      connection_(std::move(other.connection_)),
      ticket_(other.ticket_) {}

ConnectionPool::Lease::~Lease() {
    if (!pool_) return;
    pool_->watchdog_.Disarm(ticket_);
    pool_->Return(std::move(connection_));
}

ConnectionPool::Lease ConnectionPool::Acquire() {
    std::unique_ptr<pqxx::connection> connection;
    {
        std::unique_lock lock(mutex_);
        freed_.wait(lock, [this] { return free_ > 0; });
        --free_;
        if (!idle_.empty()) {
            connection = std::move(idle_.back());
            idle_.pop_back();
        }
    }
    // The slot is taken from here on: a failure below must give it back.
    try {
        if (!connection) {
            connection = std::make_unique<pqxx::connection>(sessionString_);
            if (setup_) setup_(*connection);
        }
    } catch (...) {
        Return(nullptr);
        throw;
    }
    return Lease(*this, std::move(connection));
}

int ConnectionPool::Leased() const {
    std::lock_guard lock(mutex_);
    return options_.size - free_;
}

int ConnectionPool::Idle() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(idle_.size());
}

void ConnectionPool::SetAway(Clock::duration howLong) {
    awayUntil_ = (Clock::now() + howLong).time_since_epoch().count();
}

void ConnectionPool::Return(std::unique_ptr<pqxx::connection> connection) {
    {
        std::lock_guard lock(mutex_);
        ++free_;
        // A connection that broke while leased is dropped; the next lease makes a new one.
        if (connection && connection->is_open()) idle_.push_back(std::move(connection));
    }
    freed_.notify_one();
}

}  // namespace deflect::server
