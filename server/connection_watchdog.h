#pragma once
// Cuts database connections whose work runs past its time. libpq waits for an answer as long as
// it takes, and a database that hangs (stopped, or its machine gone without a word) never
// answers: the watchdog shuts the connection's socket at the deadline, libpq then fails the
// query at once, and the request gets its answer (an error, or the primary's rows instead of the
// replica's).

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>

namespace deflect::server {

class ConnectionWatchdog {
public:
    using Clock = std::chrono::steady_clock;
    using Ticket = uint64_t;

    ConnectionWatchdog();
    ~ConnectionWatchdog();
    ConnectionWatchdog(const ConnectionWatchdog&) = delete;
    ConnectionWatchdog& operator=(const ConnectionWatchdog&) = delete;

    // Watches a socket, which must stay open until it is disarmed: a duplicate of libpq's own,
    // which libpq may close meanwhile.
    Ticket Arm(int socket, Clock::time_point deadline);
    // After it returns, the socket is no longer touched.
    void Disarm(Ticket ticket);

private:
    struct Watched {
        int socket;
        Clock::time_point deadline;
    };

    void Watch();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<Ticket, Watched> watched_;
    Ticket next_ = 1;
    bool ending_ = false;
    std::thread thread_;
};

}  // namespace deflect::server
