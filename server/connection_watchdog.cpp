#include "server/connection_watchdog.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace deflect::server {

ConnectionWatchdog::ConnectionWatchdog() : thread_([this] { Watch(); }) {}

ConnectionWatchdog::~ConnectionWatchdog() {
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    changed_.notify_all();
    thread_.join();
    for (const auto& [ticket, watched] : watched_) ::close(watched.socket);
}

ConnectionWatchdog::Ticket ConnectionWatchdog::Arm(int socket, Clock::time_point deadline) {
    const int copy = ::fcntl(socket, F_DUPFD_CLOEXEC, 0);
    std::lock_guard lock(mutex_);
    const Ticket ticket = next_++;
    if (copy < 0) return ticket;  // nothing to watch: no descriptor left to copy it with
    const bool earliest = std::all_of(watched_.begin(), watched_.end(), [&](const auto& entry) {
        return entry.second.deadline > deadline;
    });
    watched_.emplace(ticket, Watched{copy, deadline});
    if (earliest) changed_.notify_one();
    return ticket;
}

void ConnectionWatchdog::Disarm(Ticket ticket) {
    int socket = -1;
    {
        std::lock_guard lock(mutex_);
        const auto found = watched_.find(ticket);
        if (found == watched_.end()) return;
        socket = found->second.socket;
        watched_.erase(found);
    }
    ::close(socket);
}

void ConnectionWatchdog::Watch() {
    std::unique_lock lock(mutex_);
    while (!ending_) {
        const auto next = std::min_element(
            watched_.begin(), watched_.end(),
            [](const auto& a, const auto& b) { return a.second.deadline < b.second.deadline; });
        if (next == watched_.end()) {
            changed_.wait(lock);
            continue;
        }
        // A copy: the entry may go while this waits.
        const Clock::time_point deadline = next->second.deadline;
        if (Clock::now() < deadline) {
            changed_.wait_until(lock, deadline);
            continue;
        }
        // The query waiting on it fails with a broken connection; the lease's owner drops it.
        ::shutdown(next->second.socket, SHUT_RDWR);
        ::close(next->second.socket);
        watched_.erase(next);
    }
}

}  // namespace deflect::server
