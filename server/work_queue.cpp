/*
 * Worker threads take jobs from one deque in posting order and either run or refuse each. One
 * mutex guards the deque, the busy count and the ending flag, and is released while a job's
 * callback runs. Stopping raises the flag, and the workers then drain the queue by refusing what
 * is left.
 */
#include "server/work_queue.h"

namespace deflect::server {

WorkQueue::WorkQueue(int workers, size_t mostQueued) : mostQueued_(mostQueued) {
    for (int i = 0; i < workers; ++i) workers_.emplace_back([this] { Work(); });
}

WorkQueue::~WorkQueue() {
    StopWithin(std::chrono::milliseconds::max());
}

bool WorkQueue::StopWithin(std::chrono::milliseconds grace) {
    std::unique_lock lock(mutex_);
    ending_ = true;
    posted_.notify_all();
    const auto done = [this] { return busy_ == 0 && queue_.empty(); };
    // The unbounded wait is separate because wait_for adds the grace to the current time, which
    // would overflow at the maximum.
    const bool ended = grace == std::chrono::milliseconds::max()
                           ? (finished_.wait(lock, done), true)
                           : finished_.wait_for(lock, grace, done);
    lock.unlock();
    for (std::thread& worker : workers_) {
        // Skips threads an earlier stop already joined or detached, as when the destructor follows
        // StopWithin.
        if (!worker.joinable()) continue;
        if (ended)
            worker.join();
        else
            worker.detach();
    }
    return ended;
}

void WorkQueue::Post(Job job) {
    {
        std::lock_guard lock(mutex_);
        if (queue_.size() < mostQueued_) {
            queue_.push_back({std::move(job), Clock::now()});
            posted_.notify_one();
            return;
        }
    }
    job.refuse();
}

size_t WorkQueue::Queued() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

int WorkQueue::Busy() const {
    std::lock_guard lock(mutex_);
    return busy_;
}

void WorkQueue::Work() {
    std::unique_lock lock(mutex_);
    while (true) {
        posted_.wait(lock, [this] { return ending_ || !queue_.empty(); });
        if (queue_.empty()) return;
        Waiting next = std::move(queue_.front());
        queue_.pop_front();
        // Counted under the same lock as the pop, so a stop can't see the job as neither queued
        // nor running.
        ++busy_;
        const bool ending = ending_;
        lock.unlock();
        // Age is checked only at pickup: with a two-second limit, a job reached after 2.5 seconds
        // is refused.
        if (ending || Clock::now() - next.since > next.job.mostWait)
            next.job.refuse();
        else
            next.job.run();
        lock.lock();
        --busy_;
        finished_.notify_all();
    }
}

}  // namespace deflect::server
