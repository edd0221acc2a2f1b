/*
 * Checks the script parser on text alone, with no engine. Accepted lines are compared part by part
 * with the expected action, time, points, argument and clock shift, while refused scripts must
 * give an exact message that begins with the file name and line number. Both groups are tables of
 * parameters, so a new form of line needs only a new entry. The remaining tests cover line
 * counting and a file that cannot be read.
 */
#include "platform/automation/script.h"

#include <gtest/gtest.h>

#include <string>

namespace deflect {
namespace {

// Parts an action does not use keep their defaults here and are compared too, so a value that ends
// up in the wrong part of the parsed line is noticed.
struct GoodLine {
    std::string text;
    ScriptAction action;
    double time;
    Vec2 from{};
    Vec2 to{};
    std::string argument{};
    double clockSeconds = 0;
};

class GoodLineTest : public ::testing::TestWithParam<GoodLine> {};

TEST_P(GoodLineTest, ParsesEveryPart) {
    const GoodLine& expected = GetParam();
    const Script script = ParseScript(expected.text, "s.txt");
    // Fatal, because the next line indexes the first element.
    ASSERT_EQ(script.lines.size(), 1u);
    const ScriptLine& line = script.lines[0];
    EXPECT_EQ(line.lineNumber, 1);
    EXPECT_EQ(line.action, expected.action);
    EXPECT_DOUBLE_EQ(line.time, expected.time);
    EXPECT_EQ(line.from, expected.from);
    EXPECT_EQ(line.to, expected.to);
    EXPECT_EQ(line.text, expected.argument);
    EXPECT_DOUBLE_EQ(line.clockSeconds, expected.clockSeconds);
}

// Names run to the end of the line: "Main Camera  " keeps its inner space and loses the trailing
// ones. Clock amounts become seconds, so +3h is 10800 and -30m is -1800, and the plus sign may be
// left out. In the last entry a leading tab is skipped and the text from '#' on is dropped.
INSTANTIATE_TEST_SUITE_P(
    Lines, GoodLineTest,
    ::testing::Values(
        GoodLine{"at 1.50 press 640 360", ScriptAction::Press, 1.5, {640, 360}},
        GoodLine{"at 1.55 move 640.5 -20", ScriptAction::Move, 1.55, {640.5f, -20}},
        GoodLine{"at 1.60 release", ScriptAction::Release, 1.6},
        GoodLine{"at 2 drag 640 360 640 300", ScriptAction::Drag, 2, {640, 360}, {640, 300}},
        GoodLine{"at 3 click BtRetryOfPanelClear",
                 ScriptAction::Click,
                 3,
                 {},
                 {},
                 "BtRetryOfPanelClear"},
        GoodLine{"at 3 click BtGoTo:Level_12", ScriptAction::Click, 3, {}, {}, "BtGoTo:Level_12"},
        GoodLine{"at 3 click Main Camera  ", ScriptAction::Click, 3, {}, {}, "Main Camera"},
        GoodLine{"at 3.5 back", ScriptAction::Back, 3.5},
        GoodLine{"at 4 ad reward", ScriptAction::Ad, 4, {}, {}, "reward"},
        GoodLine{"at 4 ad fail-load", ScriptAction::Ad, 4, {}, {}, "fail-load"},
        GoodLine{"at 5 clock +3h", ScriptAction::Clock, 5, {}, {}, "", 3 * 3600},
        GoodLine{"at 5 clock -30m", ScriptAction::Clock, 5, {}, {}, "", -30 * 60},
        GoodLine{"at 5 clock 1.5s", ScriptAction::Clock, 5, {}, {}, "", 1.5},
        GoodLine{"at 6 dump after-clear.json", ScriptAction::Dump, 6, {}, {}, "after-clear.json"},
        GoodLine{"\tat 0 back   # the comment goes", ScriptAction::Back, 0}));

// The message is the complete error text, not a fragment of it.
struct BadScript {
    std::string text;
    std::string message;
};

class BadScriptTest : public ::testing::TestWithParam<BadScript> {};

TEST_P(BadScriptTest, NamesFileLineAndFault) {
    try {
        // The result is dropped on purpose: only the exception matters, and getting past this call
        // is the failure.
        ParseScript(GetParam().text, "s.txt");
        FAIL() << "parsed: " << GetParam().text;
    } catch (const ScriptError& error) {
        EXPECT_EQ(std::string(error.what()), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BadScriptTest,
    ::testing::Values(
        BadScript{"press 1 2", "s.txt:1: expected 'at TIME ACTION ...'"},
        BadScript{"at x press 1 2", "s.txt:1: 'x' is not a time in seconds"},
        BadScript{"at -1 back", "s.txt:1: '-1' is not a time in seconds"},
        BadScript{"at 1", "s.txt:1: missing action after the time"},
        BadScript{"at 1 jump", "s.txt:1: unknown action 'jump'"},
        BadScript{"at 1 press 1", "s.txt:1: expected 'press X Y' with numbers"},
        BadScript{"at 1 move a b", "s.txt:1: expected 'move X Y' with numbers"},
        BadScript{"at 1 press 1 2 3", "s.txt:1: unexpected '3'"},
        BadScript{"at 1 release now", "s.txt:1: unexpected 'now'"},
        BadScript{"at 1 drag 1 2 3", "s.txt:1: expected 'drag X1 Y1 X2 Y2' with numbers"},
        BadScript{"at 1 click", "s.txt:1: click needs an object name"},
        BadScript{"at 1 ad maybe", "s.txt:1: ad needs reward, close, fail-show or fail-load"},
        BadScript{"at 1 clock 3", "s.txt:1: clock needs an amount like +3h, -30m or +90s"},
        BadScript{"at 1 clock +3d", "s.txt:1: clock needs an amount like +3h, -30m or +90s"},
        BadScript{"at 1 clock +-3h", "s.txt:1: clock needs an amount like +3h, -30m or +90s"},
        BadScript{"at 1 dump", "s.txt:1: dump needs a file name"},
        BadScript{"# header\n\nat 2 back\nat 1 back",
                  "s.txt:4: time 1 is earlier than the line before (2)"},
        BadScript{"at 1 back\r\n  # note\r\nat 2 press 1 nan",
                  "s.txt:3: expected 'press X Y' with numbers"}));

TEST(ScriptTest, SkipsCommentsAndBlankLinesButCountsThem) {
    // Both commands have time 1: equal times are accepted, and only a step backwards is an error.
    // The header, the empty line and the line of spaces yield no entries but still count, which
    // gives line numbers 3 and 5.
    const Script script = ParseScript("# difficulty: 2\n\nat 1 back\n   \nat 1 release\n", "s.txt");
    ASSERT_EQ(script.lines.size(), 2u);
    EXPECT_EQ(script.lines[0].lineNumber, 3);
    EXPECT_EQ(script.lines[1].lineNumber, 5);
    // The same "file:line" form that opens the error messages.
    EXPECT_EQ(script.Where(script.lines[1]), "s.txt:5");
    // The time of the last command.
    EXPECT_DOUBLE_EQ(script.EndTime(), 1);
}

TEST(ScriptTest, UnreadableFileIsAnError) {
    EXPECT_THROW(ReadScriptFile("/nonexistent/script.txt"), ScriptError);
}

}  // namespace
}  // namespace deflect
