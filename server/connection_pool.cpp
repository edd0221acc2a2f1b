/*
 * Lends out a bounded number of database connections and takes them back. Acquire waits for a
 * slot, reuses an idle connection or opens one with the session string, and wraps it in a Lease,
 * which arms the watchdog; the Lease's destructor disarms it and calls Return, which frees the
 * slot and wakes a waiter. The mutex guards the slot count and the idle list, and connecting
 * happens outside it so that a slow database does not block other threads' returns.
 */
#include "server/connection_pool.h"

#include <fcntl.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>
#include <pqxx/except>

namespace deflect::server {
namespace {

// libpq waits at least this long for a connection, whatever it is told.
constexpr std::chrono::seconds kShortestConnectTimeout{2};

// Quotes a value for a key=value connection string, with a backslash before each quote or
// backslash: it's becomes 'it\'s'.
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
            // The value is copied into text here because PQconninfoFree releases it below.
            text += fmt::format("{}={} ", keyword, Quoted(option->val));
        }
    }
    PQconninfoFree(parsed);
    // A later -c overrides an earlier one for the same setting, so the given settings come after
    // the string's own.
    for (const std::string& setting : settings) options += " -c " + setting;
    text += fmt::format("connect_timeout={} options={}",
                        std::max(connectTimeout, kShortestConnectTimeout).count(), Quoted(options));
    return text;
}

ConnectionPool::ConnectionPool(std::string connectionString, Options options, Setup setup)
    : connectionString_(std::move(connectionString)),
      sessionString_([&] {
          // This runs while options is still whole: options_ is declared after sessionString_ and
          // moves from it later. With a lease of 1.5 s the statement limit is 1500 ms and the
          // connect limit rounds up to 2 s.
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

// A failed duplication leaves socket_ at -1, which the watchdog does not watch.
ConnectionPool::Pooled::Pooled(std::unique_ptr<pqxx::connection> connection)
    : connection_(std::move(connection)),
      socket_(::fcntl(connection_->sock(), F_DUPFD_CLOEXEC, 0)) {}

ConnectionPool::Pooled::~Pooled() {
    if (socket_ >= 0) ::close(socket_);
}

// The exchange leaves -1 behind, so the moved-from object does not close the descriptor again.
ConnectionPool::Pooled::Pooled(Pooled&& other) noexcept
    : connection_(std::move(other.connection_)), socket_(std::exchange(other.socket_, -1)) {}

ConnectionPool::Pooled& ConnectionPool::Pooled::operator=(Pooled&& other) noexcept {
    if (this == &other) return *this;
    if (socket_ >= 0) ::close(socket_);
    connection_ = std::move(other.connection_);
    socket_ = std::exchange(other.socket_, -1);
    return *this;
}

ConnectionPool::Lease::Lease(ConnectionPool& pool, Pooled pooled)
    : pool_(&pool), pooled_(std::move(pooled)) {
    // The database's own statement limit comes first; this one is for a database that hangs.
    ticket_ = pool.watchdog_.Arm(pooled_.WatchedSocket(),
                                 Clock::now() + pool.options_.leaseTime + kShortestConnectTimeout);
}

ConnectionPool::Lease::Lease(Lease&& other) noexcept
    : pool_(std::exchange(other.pool_, nullptr)),
      pooled_(std::move(other.pooled_)),
      ticket_(other.ticket_) {}

ConnectionPool::Lease::~Lease() {
    if (!pool_) return;
    // Disarming comes first: once returned, the connection may serve another lease or have its
    // socket closed, and the old deadline must not cut it.
    pool_->watchdog_.Disarm(ticket_);
    pool_->Return(std::move(pooled_));
}

ConnectionPool::Lease ConnectionPool::Acquire() {
    std::optional<Pooled> pooled;
    {
        std::unique_lock lock(mutex_);
        freed_.wait(lock, [this] { return free_ > 0; });
        --free_;
        if (!idle_.empty()) {
            pooled.emplace(std::move(idle_.back()));
            idle_.pop_back();
        }
    }
    // The slot is taken from here on: a failure below must give it back.
    try {
        if (!pooled) {
            auto connection = std::make_unique<pqxx::connection>(sessionString_);
            if (setup_) setup_(*connection);
            pooled.emplace(std::move(connection));
        }
    } catch (...) {
        Return(std::nullopt);
        throw;
    }
    return Lease(*this, std::move(*pooled));
}

int ConnectionPool::Leased() const {
    std::lock_guard lock(mutex_);
    // Slots whose connection is still being opened count too, since Acquire takes the slot first.
    return options_.size - free_;
}

int ConnectionPool::Idle() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(idle_.size());
}

void ConnectionPool::SetAway(Clock::duration howLong) {
    // Stored as a bare tick count in an atomic, so Away can read it without the mutex.
    awayUntil_ = (Clock::now() + howLong).time_since_epoch().count();
}

void ConnectionPool::Return(std::optional<Pooled> pooled) {
    {
        std::lock_guard lock(mutex_);
        ++free_;
        // A connection that broke while leased is dropped; the next lease makes a new one.
        if (pooled && pooled->Connection().is_open()) idle_.push_back(std::move(*pooled));
    }
    // One return frees one slot, so waking one waiter is enough.
    freed_.notify_one();
}

}  // namespace deflect::server
