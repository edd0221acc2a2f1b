#pragma once
// Hands the answers of services that work elsewhere to the frame thread. Any thread may post; the
// frame thread delivers at the start of a frame, so game code only ever sees them there.

#include <functional>
#include <mutex>
#include <vector>

namespace deflect {

class FrameQueue {
public:
    using Answer = std::function<void()>;

    void Post(Answer answer);
    // Runs every answer posted before the call, in posting order; answers they post wait for the
    // next delivery. Returns how many ran.
    int Deliver();
    bool Empty() const;

private:
    mutable std::mutex mutex_;
    std::vector<Answer> answers_;
};

}  // namespace deflect
