#pragma once
// Blocking work (database queries) on a fixed number of threads, off the threads that serve
// connections. A job waits its turn in a bounded queue for a bounded time: past either bound it
// is refused instead of run, so a slow database makes requests fail fast rather than pile up.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace deflect::server {

class WorkQueue {
public:
    using Clock = std::chrono::steady_clock;

    struct Job {
        std::function<void()> run;
        // Called instead of `run` when the job was not started in time or the queue was full.
        std::function<void()> refuse;
        Clock::duration mostWait = std::chrono::seconds(2);
    };

    explicit WorkQueue(int workers, size_t mostQueued);
    // Refuses what is still queued, and ends the workers once their jobs are done.
    ~WorkQueue();
    // As the destructor, waiting at most `grace` for the jobs running. False when some still run
    // after it (on a database that hangs): their workers are let go, and the queue must then
    // outlive them, to the process's end.
    bool StopWithin(std::chrono::milliseconds grace);
    WorkQueue(const WorkQueue&) = delete;
    WorkQueue& operator=(const WorkQueue&) = delete;

    // Queues a job; a full queue refuses it at once, on the caller's thread.
    void Post(Job job);

    int Workers() const { return static_cast<int>(workers_.size()); }
    size_t Queued() const;
    int Busy() const;

private:
    struct Waiting {
        Job job;
        Clock::time_point since;
    };

    void Work();

    const size_t mostQueued_;
    mutable std::mutex mutex_;
    std::condition_variable posted_;
    std::condition_variable finished_;  // a job ended
    std::deque<Waiting> queue_;
    int busy_ = 0;
    bool ending_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace deflect::server
