/*
 * Checks pattern-based time formatting and the fallback for unknown culture names, which yields
 * en-US and leaves one log line.
 */
#include "platform/culture/culture.h"

#include <gtest/gtest.h>

#include "platform/log/log.h"

namespace deflect {
namespace {

LocalClock::LocalTime At(const char* iso) {
    return *LocalClock::ParseIso(iso);
}

TEST(Culture, PatternsWriteZeroPaddedFieldsAndTheTimeSeparator) {
    const auto time = At("2021-07-04T08:05:09");
    EXPECT_EQ(FormatLocalTime(time, "yyyy|MM|dd|HH|mm|ss", CultureNamed("en-US")),
              "2021|07|04|08|05|09");
    EXPECT_EQ(FormatLocalTime(time, "yyyy. MM. dd. HH : mm : ss", CultureNamed("en-US")),
              "2021. 07. 04. 08 : 05 : 09");
    // The colon in a pattern stands for the culture's own time separator, a full stop in Finnish,
    // while the hour keeps its leading zero.
    EXPECT_EQ(FormatLocalTime(time, "HH:mm", CultureNamed("fi-FI")), "08.05");
    EXPECT_EQ(FormatLocalTime(At("0987-12-31T23:59:59"), "yyyy MM dd HH mm ss", InvariantCulture()),
              "0987 12 31 23 59 59");
}

TEST(Culture, AnUnknownNameIsWrittenAsEnUsWithALogLine) {
    // Clears earlier lines, so the count below covers this lookup alone.
    Log::Reset();
    const Culture& culture = CultureNamed("xx-YY");
    EXPECT_EQ(culture.name, "en-US");
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_NE(Log::Lines()[0].find("xx-YY"), std::string::npos);
    EXPECT_FALSE(IsKnownCulture("xx-YY"));
    EXPECT_TRUE(IsKnownCulture("ko-KR"));
}

}  // namespace
}  // namespace deflect
