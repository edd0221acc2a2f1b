#include "server/connection_pool.h"

namespace deflect::server {

ConnectionPool::ConnectionPool(std::string connectionString, int size, Setup setup)
    : connectionString_(std::move(connectionString)), setup_(std::move(setup)), free_(size) {}

ConnectionPool::Lease::Lease(ConnectionPool& pool, std::unique_ptr<pqxx::connection> connection)
    : pool_(&pool), connection_(std::move(connection)) {}

ConnectionPool::Lease::Lease(Lease&& other) noexcept
    : pool_(std::exchange(other.pool_, nullptr)), connection_(std::move(other.connection_)) {}

ConnectionPool::Lease::~Lease() {
    if (pool_) pool_->Return(std::move(connection_));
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
            connection = std::make_unique<pqxx::connection>(connectionString_);
            if (setup_) setup_(*connection);
        }
    } catch (...) {
        Return(nullptr);
        throw;
    }
    return Lease(*this, std::move(connection));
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
