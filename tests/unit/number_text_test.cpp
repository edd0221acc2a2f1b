/*
 * Checks how numbers become text on screen: times as minutes and seconds, floats, grouped whole
 * numbers, and the rounding up to int. The tables concentrate on signs, zero and values an int
 * cannot hold.
 */
#include "game/rules/number_text.h"

#include <limits>

#include <gtest/gtest.h>

namespace deflect {
namespace {

TEST(SecondsToMinutesAndSeconds, RoundsUpToWholeSecondsFirst) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Rounding up comes before the split, so 59.01 becomes 60 and reads 1:00, never 0:60. The
    // split cuts toward zero and both parts keep the sign: -61 gives -1 and -01. Not-a-number
    // reads as 0:00.
    const Case cases[] = {
        {75.2f, "1:16"},  {9, "0:09"},    {0, "0:00"},
        {59.01f, "1:00"}, {120, "2:00"},  {59, "0:59"},
        {0.001f, "0:01"}, {600, "10:00"}, {-0.5f, "0:00"},
        {-61, "-1:-01"},  {-30, "0:-30"}, {std::numeric_limits<float>::quiet_NaN(), "0:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SecondsToMinutesAndSeconds(c.seconds), c.text) << c.seconds;
}

TEST(FloatDisplayText, WholeValuesArePlainDigits) {
    EXPECT_EQ(FloatDisplayText(20.0f), "20");
    EXPECT_EQ(FloatDisplayText(17), "17");
    EXPECT_EQ(FloatDisplayText(1000000), "1000000");
    EXPECT_EQ(FloatDisplayText(0.5f), "0.5");
    EXPECT_EQ(FloatDisplayText(0), "0");
}

TEST(GroupedWholeText, GroupsByThreeInTheCulture) {
    const Culture& us = CultureNamed("en-US");
    struct Case {
        int64_t value;
        const char* text;
    };
    // Zero gives an empty text, not "0".
    const Case cases[] = {
        {0, ""},           {10, "10"},        {999, "999"},
        {1000, "1,000"},   {12345, "12,345"}, {1234567, "1,234,567"},
        {-1234, "-1,234"},
    };
    for (const Case& c : cases) EXPECT_EQ(GroupedWholeText(c.value, us), c.text) << c.value;
    EXPECT_EQ(GroupedWholeText(1234567, CultureNamed("de-DE")), "1.234.567");
}

TEST(CeilToInt, HoldsOutOfRangeValuesAtTheLimits) {
    EXPECT_EQ(CeilToInt(16.3f), 17);
    EXPECT_EQ(CeilToInt(-16.3f), -16);
    // Converting a float outside the int range is undefined in C++, so such values must be held at
    // the limit first.
    EXPECT_EQ(CeilToInt(1e20f), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(CeilToInt(-1e20f), std::numeric_limits<int32_t>::min());
}

}  // namespace
}  // namespace deflect
