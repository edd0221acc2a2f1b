/*
 * Posts callbacks to a queue and checks that they run only inside Deliver, in posting order and on
 * the delivering thread.
 */
#include "platform/services/frame_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace deflect {
namespace {

TEST(FrameQueueTest, DeliversEachAnswerOnceInPostingOrder) {
    FrameQueue queue;
    std::string seen;
    queue.Post([&] { seen += "a"; });
    queue.Post([&] { seen += "b"; });
    EXPECT_EQ(seen, "");
    EXPECT_EQ(queue.Deliver(), 2);
    EXPECT_EQ(seen, "ab");
    EXPECT_EQ(queue.Deliver(), 0);
    EXPECT_EQ(seen, "ab");
}

TEST(FrameQueueTest, AnAnswerPostedWhileDeliveringWaitsForTheNextDelivery) {
    FrameQueue queue;
    int later = 0;
    // The inner post lands while Deliver is running. Leaving it for the next call keeps a callback
    // that posts again from holding one delivery forever.
    queue.Post([&] { queue.Post([&] { ++later; }); });
    queue.Deliver();
    EXPECT_EQ(later, 0);
    EXPECT_FALSE(queue.Empty());
    queue.Deliver();
    EXPECT_EQ(later, 1);
}

TEST(FrameQueueTest, TakesAnswersFromOtherThreads) {
    FrameQueue queue;
    const std::thread::id frameThread = std::this_thread::get_id();
    std::thread::id ranOn;
    // Joined before Deliver, so the post is complete and ranOn is written by one thread only.
    std::thread([&] { queue.Post([&] { ranOn = std::this_thread::get_id(); }); }).join();
    queue.Deliver();
    EXPECT_EQ(ranOn, frameThread);
}

}  // namespace
}  // namespace deflect
