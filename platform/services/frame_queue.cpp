/*
 * Collects answers under a mutex until Deliver runs them in posting order.
 */
#include "platform/services/frame_queue.h"

namespace deflect {

void FrameQueue::Post(Answer answer) {
    std::lock_guard lock(mutex_);
    answers_.push_back(std::move(answer));
}

int FrameQueue::Deliver() {
    std::vector<Answer> due;
    {
        std::lock_guard lock(mutex_);
        due.swap(answers_);
    }
    // Runs without the lock, so an answer may call Post; what it posts waits for the next Deliver.
    for (Answer& answer : due) answer();
    return static_cast<int>(due.size());
}

bool FrameQueue::Empty() const {
    std::lock_guard lock(mutex_);
    return answers_.empty();
}

}  // namespace deflect
