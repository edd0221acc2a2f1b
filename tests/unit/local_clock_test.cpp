/*
 * Holds LocalClock to a strict ISO date-time form and checks that a fixed clock runs on from its
 * starting point. Accepted texts go through ParseIso, FormatIso and ParseIso again, and malformed
 * ones must give no value. The clock test passes Now its seconds by hand, so it never waits.
 */
#include "platform/culture/local_clock.h"

#include <gtest/gtest.h>

#include <string>

namespace deflect {
namespace {
using namespace std::chrono;

struct IsoCase {
    std::string text;
    std::string formatted;
};

class IsoRoundTripTest : public ::testing::TestWithParam<IsoCase> {};

TEST_P(IsoRoundTripTest, FormatsBackToTheFullForm) {
    const auto parsed = LocalClock::ParseIso(GetParam().text);
    ASSERT_TRUE(parsed) << GetParam().text;
    EXPECT_EQ(LocalClock::FormatIso(*parsed), GetParam().formatted);
    // Parsing the full form must give the same time, so "2026-12-22T20:55" stands for second 0.
    EXPECT_EQ(LocalClock::ParseIso(LocalClock::FormatIso(*parsed)), parsed);
}

INSTANTIATE_TEST_SUITE_P(Texts, IsoRoundTripTest,
                         ::testing::Values(IsoCase{"2026-12-22T20:55:00", "2026-12-22T20:55:00"},
                                           IsoCase{"2026-12-22T20:55", "2026-12-22T20:55:00"},
                                           IsoCase{"2024-02-29T23:59:59", "2024-02-29T23:59:59"},
                                           IsoCase{"1970-01-01T00:00:00", "1970-01-01T00:00:00"},
                                           IsoCase{"2000-01-01T00:00:01", "2000-01-01T00:00:01"}));

class BadIsoTest : public ::testing::TestWithParam<std::string> {};

TEST_P(BadIsoTest, IsRejected) {
    EXPECT_FALSE(LocalClock::ParseIso(GetParam())) << GetParam();
}

// Range and form both count: 2025 is no leap year, so 29 February fails, and so do hour 24 and
// second 60. Text left over after a good time, such as "Z" or ".5", fails the whole parse.
INSTANTIATE_TEST_SUITE_P(Texts, BadIsoTest,
                         ::testing::Values("", "tomorrow", "2026-12-22", "2026-12-22 20:55:00",
                                           "2026-13-01T00:00:00", "2026-02-30T00:00:00",
                                           "2025-02-29T00:00:00", "2026-12-22T24:00:00",
                                           "2026-12-22T20:60:00", "2026-12-22T20:55:60",
                                           "2026-12-22T20:55:00Z", "2026-12-22T20:55:00.5",
                                           "2026-12-22T20:55x",
                                           "2026-12-22T20:55:", "2026-12-22T-1:55:00"));

TEST(LocalClockTest, FixedClockFollowsRealTimeAndAdvances) {
    LocalClock clock;
    clock.Fix(*LocalClock::ParseIso("2026-12-22T20:55:00"), 10);
    EXPECT_EQ(LocalClock::FormatIso(clock.Now(10)), "2026-12-22T20:55:00");
    // The time was fixed at second 10, so 70.5 is 60.5 seconds later, and the text shows whole
    // seconds only: 20:56:00.
    EXPECT_EQ(LocalClock::FormatIso(clock.Now(70.5)), "2026-12-22T20:56:00");
    // Advance shifts the running time and carries the date: 20:56 plus 3:10 is 00:06 the next day.
    clock.Advance(hours(3) + minutes(10));
    EXPECT_EQ(LocalClock::FormatIso(clock.Now(70.5)), "2026-12-23T00:06:00");
    clock.Advance(-hours(24));
    EXPECT_EQ(LocalClock::FormatIso(clock.Now(70.5)), "2026-12-22T00:06:00");
}

}  // namespace
}  // namespace deflect
