/*
 * Checks that a local time written in a culture's short date and long time reads back as the same
 * time, and that text in any other form is refused. Writing and reading are tested as a pair,
 * because a text is only readable with the culture that produced its form.
 */
#include "platform/culture/culture_date_time.h"

#include <gtest/gtest.h>

namespace deflect {
namespace {

// The text must be a valid ISO time, since the parsed result is dereferenced without a check.
LocalClock::LocalTime At(const char* iso) {
    return *LocalClock::ParseIso(iso);
}

TEST(CultureDateTime, WritesTheShortDateAndLongTimeOfEachCulture) {
    struct Case {
        const char* culture;
        const char* iso;
        const char* text;
    };
    // The twelve-hour rows cover the turning points: 00:07 is written as 12:07 AM and 12:00 as
    // 12:00 PM. In Korean the designator stands before the hour.
    const Case cases[] = {
        {"en-US", "2026-12-22T20:55:09", "12/22/2026 8:55:09 PM"},
        {"en-US", "2026-03-05T00:07:00", "3/5/2026 12:07:00 AM"},
        {"en-US", "2026-03-05T12:00:00", "3/5/2026 12:00:00 PM"},
        {"en-GB", "2026-03-05T09:07:00", "05/03/2026 09:07:00"},
        {"de-DE", "2026-12-22T20:55:09", "22.12.2026 20:55:09"},
        {"fi-FI", "2026-03-05T09:07:00", "5.3.2026 9.07.00"},
        {"ja-JP", "2026-03-05T09:07:00", "2026/03/05 9:07:00"},
        {"ko-KR", "2026-12-22T20:55:09", "2026-12-22 \uC624\uD6C4 8:55:09"},
        {"", "2026-03-05T09:07:00", "03/05/2026 09:07:00"},
    };
    for (const Case& c : cases) {
        // An empty name in the table selects the invariant culture.
        const Culture& culture = c.culture[0] ? CultureNamed(c.culture) : InvariantCulture();
        const std::string text = FormatGeneralDateTime(At(c.iso), culture);
        EXPECT_EQ(text, c.text) << c.culture;
        EXPECT_EQ(ParseGeneralDateTime(text, culture), At(c.iso)) << c.culture << " " << text;
    }
}

TEST(CultureDateTime, RoundTripsKeepTheSecondAndDropItsFraction) {
    // At 23:59:59.750 on the last day of February, rounding up would give 1 March, so this tells
    // dropping the fraction from rounding it.
    const LocalClock::LocalTime time = At("2026-02-28T23:59:59") + std::chrono::milliseconds(750);
    for (const char* name : {"en-US", "ko-KR", "fi-FI", "fr-FR"}) {
        const Culture& culture = CultureNamed(name);
        EXPECT_EQ(ParseGeneralDateTime(FormatGeneralDateTime(time, culture), culture),
                  At("2026-02-28T23:59:59"))
            << name;
    }
}

TEST(CultureDateTime, OtherTextsDoNotRead) {
    const Culture& us = CultureNamed("en-US");
    const char* bad[] = {
        "",
        "garbage",
        "12/22/2026",               // no time
        "12/22/2026 8:55:09",       // no designator
        "12/22/2026 8:55:09 PM x",  // trailing text
        "13/22/2026 8:55:09 PM",    // month 13
        "2/30/2026 8:55:09 PM",     // a day that does not exist
        "12/22/2026 13:55:09 PM",   // hour 13 on a twelve-hour clock
        "12/22/2026 8:60:09 PM",
        "12/22/26 8:55:09 PM",  // two-digit year
        "22.12.2026 20:55:09",  // another culture's form
    };
    for (const char* text : bad) EXPECT_FALSE(ParseGeneralDateTime(text, us)) << text;
    // Well formed, but for another culture.
    EXPECT_FALSE(ParseGeneralDateTime("12/22/2026 8:55:09 PM", CultureNamed("de-DE")));
}

}  // namespace
}  // namespace deflect
