/*
 * Runs one thread that shuts down a watched socket when its deadline passes before Disarm. It
 * sleeps until the nearest deadline, or until notified when nothing is watched, and looks again
 * after every wake-up.
 */
#include "server/connection_watchdog.h"

#include <sys/socket.h>

#include <algorithm>

namespace deflect::server {

// thread_ is declared last, so the members Watch uses exist before it starts.
ConnectionWatchdog::ConnectionWatchdog() : thread_([this] { Watch(); }) {}

ConnectionWatchdog::~ConnectionWatchdog() {
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

ConnectionWatchdog::Ticket ConnectionWatchdog::Arm(int socket, Clock::time_point deadline) {
    std::lock_guard lock(mutex_);
    const Ticket ticket = next_++;
    if (socket < 0) return ticket;  // nothing to watch
    // Only a new nearest deadline needs a wake-up: with 12 s watched, 15 s can wait and 10 s
    // cannot. In an empty map the new one is the nearest.
    const bool earliest = std::all_of(watched_.begin(), watched_.end(), [&](const auto& entry) {
        return entry.second.deadline > deadline;
    });
    watched_.emplace(ticket, Watched{socket, deadline});
    if (earliest) changed_.notify_one();
    return ticket;
}

void ConnectionWatchdog::Disarm(Ticket ticket) {
    // Watch holds this mutex while it shuts a socket, so Disarm cannot return in the middle of
    // that.
    std::lock_guard lock(mutex_);
    watched_.erase(ticket);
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
        // Without this the same expired entry would be found again on the next pass.
        watched_.erase(next);
    }
}

}  // namespace deflect::server
