#pragma once
// Database connections shared by the request threads: each request leases one for its length.
// Connections are made when first needed and replaced when they break, so a database restart
// costs the requests in flight and no more.

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <pqxx/connection>

namespace deflect::server {

class ConnectionPool {
public:
    // Runs on every new connection (statements to prepare).
    using Setup = std::function<void(pqxx::connection&)>;

    ConnectionPool(std::string connectionString, int size, Setup setup);

    class Lease {
    public:
        Lease(ConnectionPool& pool, std::unique_ptr<pqxx::connection> connection);
        ~Lease();
        Lease(Lease&& other) noexcept;
        Lease& operator=(Lease&&) = delete;
        pqxx::connection& operator*() const { return *connection_; }
        pqxx::connection* operator->() const { return connection_.get(); }

    private:
        ConnectionPool* pool_;
        std::unique_ptr<pqxx::connection> connection_;
    };

    // Waits for a free slot; throws pqxx::broken_connection when the database cannot be reached.
    Lease Acquire();

private:
    void Return(std::unique_ptr<pqxx::connection> connection);

    const std::string connectionString_;
    const Setup setup_;
    std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<std::unique_ptr<pqxx::connection>> idle_;
    int free_;  // slots not leased, with or without a connection
};

}  // namespace deflect::server
