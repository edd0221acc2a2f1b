#include "platform/frame_loop/frame_clock.h"

#include <vector>

#include <gtest/gtest.h>

namespace deflect {
namespace {

constexpr double kFrame = FrameClock::kFrameSeconds;

struct TickCase {
    const char* name;
    std::vector<double> ticks;  // real times, in frames since the clock started
    std::vector<int> frames;    // frames due at each
};

class FrameClockTest : public ::testing::TestWithParam<TickCase> {};

TEST_P(FrameClockTest, RunsTheWholeFramesRealTimeHasMadeDue) {
    const TickCase& c = GetParam();
    FrameClock clock(100);
    std::vector<int> due;
    for (double tick : c.ticks) due.push_back(clock.FramesDue(100 + tick * kFrame));
    EXPECT_EQ(due, c.frames);
}

INSTANTIATE_TEST_SUITE_P(
    Ticks, FrameClockTest,
    ::testing::Values(
        TickCase{"first_tick_runs_one_at_once", {0}, {1}},
        // A 60 Hz display a little early or late by up to a third of a frame: one each time.
        TickCase{"display_with_jitter", {0, 1.3, 1.7, 3.2, 3.8, 5.0, 6.33}, {1, 1, 1, 1, 1, 1, 1}},
        // A 144 Hz display: most ticks find nothing due.
        TickCase{"faster_display", {0, 0.42, 0.83, 1.25, 1.67, 2.08, 2.5}, {1, 0, 1, 0, 1, 0, 1}},
        // A 30 Hz display, or a machine that cannot keep up: two frames a picture.
        TickCase{"slower_display", {0, 2, 4, 6}, {1, 2, 2, 2}},
        // A stall catches up at most four frames; the rest is dropped, not owed.
        TickCase{"stall_is_bounded", {0, 30, 31, 32}, {1, 4, 1, 1}}),
    [](const auto& info) { return info.param.name; });

TEST(FrameClock, NextFrameFallsDueWhereTheNextTickWouldRunIt) {
    FrameClock clock(0);
    ASSERT_EQ(clock.FramesDue(0), 1);
    const double next = clock.NextFrameAt();
    EXPECT_GT(next, 0);
    EXPECT_EQ(clock.FramesDue(next - 1e-6), 0);
    EXPECT_EQ(clock.FramesDue(next), 1);
    EXPECT_EQ(clock.FramesRun(), 2);
}

TEST(FrameClock, WholeFramesInSeconds) {
    EXPECT_EQ(FrameClock::FramesIn(3), 180);
    EXPECT_EQ(FrameClock::FramesIn(0.1), 6);
    EXPECT_EQ(FrameClock::FramesIn(0.001), 1);
}

}  // namespace
}  // namespace deflect
