#include "server/work_queue.h"

namespace deflect::server {

WorkQueue::WorkQueue(int workers, size_t mostQueued) : mostQueued_(mostQueued) {
    for (int i = 0; i < workers; ++i) workers_.emplace_back([this] { Work(); });
}

WorkQueue::~WorkQueue() {
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    posted_.notify_all();
    for (std::thread& worker : workers_) worker.join();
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
        ++busy_;
        const bool ending = ending_;
        lock.unlock();
        if (ending || Clock::now() - next.since > next.job.mostWait)
            next.job.refuse();
        else
            next.job.run();
        lock.lock();
        --busy_;
    }
}

}  // namespace deflect::server
