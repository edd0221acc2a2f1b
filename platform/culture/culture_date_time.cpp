/*
 * Writes and reads local times in one fixed pattern per culture, with both directions driven by
 * the same token list so that they stay in step. Tokens splits the pattern into fields and literal
 * text, with the culture's time separator already put in. Formatting prints the tokens in order;
 * parsing consumes the text token by token, collects raw numbers and leaves the range and calendar
 * checks to Assemble, because the hour cannot be settled until the designator is known.
 */
#include "platform/culture/culture_date_time.h"

#include <array>
#include <chrono>
#include <vector>

#include <fmt/format.h>

namespace deflect {
namespace {
using namespace std::chrono;

// am and pm are used only where the pattern contains tt.
struct GeneralForm {
    std::string_view culture;
    std::string_view pattern;
    std::string_view am, pm;
};

// Short date plus long time, as the common runtime libraries write them for each culture.
constexpr std::array<GeneralForm, 8> kForms = {{
    {"en-US", "M/d/yyyy h:mm:ss tt", "AM", "PM"},
    {"en-GB", "dd/MM/yyyy HH:mm:ss", "am", "pm"},
    {"ko-KR", "yyyy-MM-dd tt h:mm:ss", "\uC624\uC804", "\uC624\uD6C4"},
    {"ja-JP", "yyyy/MM/dd H:mm:ss", "\u5348\u524D", "\u5348\u5F8C"},
    {"de-DE", "dd.MM.yyyy HH:mm:ss", "AM", "PM"},
    {"fr-FR", "dd/MM/yyyy HH:mm:ss", "AM", "PM"},
    {"fi-FI", "d.M.yyyy H:mm:ss", "ap.", "ip."},
    {"", "MM/dd/yyyy HH:mm:ss", "AM", "PM"},  // the invariant culture
}};

// A culture without a row of its own gets the last one, so the invariant form must stay at the
// end.
const GeneralForm& FormOf(const Culture& culture) {
    for (const GeneralForm& form : kForms)
        if (form.culture == culture.name) return form;
    return kForms.back();
}

enum class Field { Year, Month, Day, Hour24, Hour12, Minute, Second, Designator, Text };

struct Token {
    Field field;
    int width = 0;     // digits: 2 or 4 fixed, 1 for one or two
    std::string text;  // for Text
};

// In fi-FI, 'H:mm:ss' becomes hour (width 1), '.', minute (width 2), '.', second (width 2).
std::vector<Token> Tokens(std::string_view pattern, const Culture& culture) {
    struct Name {
        std::string_view letters;
        Field field;
        int width;
    };
    // The first match wins, so two-letter names must stand before their one-letter forms; with M
    // ahead of MM, a two-digit month would turn into two one-digit months.
    static constexpr std::array<Name, 13> kNames = {{
        {"yyyy", Field::Year, 4},
        {"MM", Field::Month, 2},
        {"dd", Field::Day, 2},
        {"HH", Field::Hour24, 2},
        {"hh", Field::Hour12, 2},
        {"mm", Field::Minute, 2},
        {"ss", Field::Second, 2},
        {"tt", Field::Designator, 0},
        {"M", Field::Month, 1},
        {"d", Field::Day, 1},
        {"H", Field::Hour24, 1},
        {"h", Field::Hour12, 1},
        {":", Field::Text, 0},
    }};
    std::vector<Token> tokens;
    for (size_t at = 0; at < pattern.size();) {
        const std::string_view rest = pattern.substr(at);
        const Name* found = nullptr;
        for (const Name& name : kNames)
            if (rest.starts_with(name.letters)) {
                found = &name;
                break;
            }
        if (found && found->field != Field::Text) {
            tokens.push_back({found->field, found->width, {}});
            at += found->letters.size();
            continue;
        }
        const std::string text = found ? culture.timeSeparator : std::string(1, rest.front());
        // Neighbouring literal characters are joined into one token, which the parser then
        // compares in a single step.
        if (!tokens.empty() && tokens.back().field == Field::Text)
            tokens.back().text += text;
        else
            tokens.push_back({Field::Text, 0, text});
        // One pattern character is consumed here, however long the separator that replaced it.
        ++at;
    }
    return tokens;
}

struct Fields {
    int year = 0;
    int month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// Fractions of a second are cut off, not rounded up: 8:55:00.9 is split as 8:55:00.
Fields Split(LocalClock::LocalTime time) {
    const auto day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss clock{floor<seconds>(time - day)};
    return {int(date.year()),           int(unsigned(date.month())),  int(unsigned(date.day())),
            int(clock.hours().count()), int(clock.minutes().count()), int(clock.seconds().count())};
}

// Midnight and noon both read as 12, and 20 becomes 8.
int TwelveHour(int hour) {
    return hour % 12 == 0 ? 12 : hour % 12;
}

// Width 1 writes no padding: 5 gives '5' at width 1 and '05' at width 2, while 12 is the same in
// both.
std::string Digits(int value, int width) {
    return width == 1 ? fmt::format("{}", value) : fmt::format("{:0{}}", value, width);
}

// Reads the digits of one field; a one-or-two field takes a second digit when there is one.
std::optional<int> ReadNumber(std::string_view text, size_t& at, int width) {
    // The bounds test comes first, so at may stand at the end of the text.
    auto isDigit = [&](size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
    const int most = width == 1 ? 2 : width;
    int value = 0, count = 0;
    while (count < most && isDigit(at)) {
        value = value * 10 + (text[at++] - '0');
        ++count;
    }
    // A fixed field must be filled completely: '5:' fails as mm, while h takes both '8' and '12'.
    // With four digits at most, value cannot overflow.
    if (count == 0 || (width != 1 && count != width)) return std::nullopt;
    return value;
}

// The parsed fields, once every one is in its range and the day exists.
std::optional<LocalClock::LocalTime> Assemble(const Fields& f, bool twelveHour,
                                              std::optional<bool> afternoon) {
    int hour = f.hour;
    if (twelveHour) {
        if (hour < 1 || hour > 12) return std::nullopt;
        // The remainder turns 12 into 0 before the afternoon is added: 12 AM gives 0, 12 PM gives
        // 12 and 8 PM gives 20.
        hour = hour % 12 + (afternoon.value_or(false) ? 12 : 0);
    }
    // Upper bounds are enough, since ReadNumber takes no sign and cannot return a negative number.
    if (hour > 23 || f.minute > 59 || f.second > 59) return std::nullopt;
    const year_month_day date{year{f.year}, month{unsigned(f.month)}, day{unsigned(f.day)}};
    // This must come before the conversion to local_days, which would carry 30 February over into
    // March instead of failing.
    if (!date.ok()) return std::nullopt;
    const auto at = local_days{date} + hours{hour} + minutes{f.minute} + seconds{f.second};
    return time_point_cast<microseconds>(at);
}

}  // namespace

std::string_view GeneralDateTimePattern(const Culture& culture) {
    return FormOf(culture).pattern;
}

std::string FormatGeneralDateTime(LocalClock::LocalTime time, const Culture& culture) {
    const GeneralForm& form = FormOf(culture);
    const Fields f = Split(time);
    std::string text;
    for (const Token& token : Tokens(form.pattern, culture)) {
        switch (token.field) {
            case Field::Year:
                text += Digits(f.year, 4);
                break;
            case Field::Month:
                text += Digits(f.month, token.width);
                break;
            case Field::Day:
                text += Digits(f.day, token.width);
                break;
            case Field::Hour24:
                text += Digits(f.hour, token.width);
                break;
            case Field::Hour12:
                text += Digits(TwelveHour(f.hour), token.width);
                break;
            case Field::Minute:
                text += Digits(f.minute, token.width);
                break;
            case Field::Second:
                text += Digits(f.second, token.width);
                break;
            case Field::Designator:
                // Hour 0 counts as am and hour 12 as pm, which fits the 12 that TwelveHour writes
                // for both.
                text += f.hour < 12 ? form.am : form.pm;
                break;
            case Field::Text:
                text += token.text;
                break;
        }
    }
    return text;
}

// Reading '12/22/2026 8:55:00 PM' in en-US, h takes the 8 and stops at the colon, PM sets
// afternoon, and Assemble makes the hour 20.
std::optional<LocalClock::LocalTime> ParseGeneralDateTime(std::string_view text,
                                                          const Culture& culture) {
    const GeneralForm& form = FormOf(culture);
    Fields f;
    bool twelveHour = false;
    // Kept apart from the hour because the designator can come on either side of it: before it in
    // ko-KR, after it in en-US.
    std::optional<bool> afternoon;
    size_t at = 0;
    for (const Token& token : Tokens(form.pattern, culture)) {
        if (token.field == Field::Text || token.field == Field::Designator) {
            // at moves only over characters that matched, so it never passes the end and substr
            // does not throw.
            const std::string_view rest = text.substr(at);
            if (token.field == Field::Text) {
                if (!rest.starts_with(token.text)) return std::nullopt;
                at += token.text.size();
            } else if (rest.starts_with(form.am)) {
                afternoon = false;
                at += form.am.size();
            } else if (rest.starts_with(form.pm)) {
                afternoon = true;
                at += form.pm.size();
            } else {
                return std::nullopt;
            }
            continue;
        }
        const std::optional<int> value = ReadNumber(text, at, token.width);
        if (!value) return std::nullopt;
        switch (token.field) {
            case Field::Year:
                f.year = *value;
                break;
            case Field::Month:
                f.month = *value;
                break;
            case Field::Day:
                f.day = *value;
                break;
            case Field::Hour12:
                // Remembers that the number is on the twelve-hour clock, then stores it like any
                // other hour.
                twelveHour = true;
                [[fallthrough]];
            case Field::Hour24:
                f.hour = *value;
                break;
            case Field::Minute:
                f.minute = *value;
                break;
            case Field::Second:
                f.second = *value;
                break;
            // Text and designators were consumed above, so no token gets here.
            default:
                break;
        }
    }
    // Anything left after the last token, even one space, makes the whole text invalid.
    if (at != text.size()) return std::nullopt;
    return Assemble(f, twelveHour, afternoon);
}

}  // namespace deflect
