/*
 * Turns script text into a list of timed lines and stops at the first mistake with a ScriptError.
 * ReadScriptFile loads the bytes for ParseScript, which cuts them into lines, drops comments and
 * blanks, and gives each remaining line to a fresh LineParser. The parser takes words off the
 * front of its view and throws a Problem without a place; ParseScript adds the file name and line
 * number.
 */
#include "platform/automation/script.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>

#include <fmt/format.h>

#include "platform/culture/float_text.h"

namespace deflect {
namespace {

// Holds \r as well, since lines are split at \n only and a Windows line end would otherwise stick
// to the last word.
constexpr std::string_view kSpace = " \t\r";
constexpr std::array<std::string_view, 4> kAdOutcomes = {"reward", "close", "fail-show",
                                                         "fail-load"};

std::string_view Trim(std::string_view text) {
    const auto begin = text.find_first_not_of(kSpace);
    // For all-blank text, passing npos on to substr would throw, so the empty view is returned
    // here.
    if (begin == std::string_view::npos) return {};
    return text.substr(begin, text.find_last_not_of(kSpace) - begin + 1);
}

// Takes the next blank-separated word off the front of rest.
std::string_view NextWord(std::string_view& rest) {
    rest = Trim(rest);
    // With no blank left the search gives npos and the word is the whole rest; an empty rest gives
    // an empty word, which the callers report as missing.
    const std::string_view word = rest.substr(0, rest.find_first_of(kSpace));
    rest.remove_prefix(word.size());
    rest = Trim(rest);
    return word;
}

std::optional<double> ParseNumber(std::string_view text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = FloatFromChars(text.data(), end, value);
    // The whole text must be used up, so "3x" is refused, and so is a value that is not finite.
    if (error != std::errc() || at != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

// "+3h", "-30m", "90s", "1.5h".
std::optional<double> ParseClockAmount(std::string_view text) {
    // A number and a unit need two characters; this also keeps front() and back() off an empty
    // text.
    if (text.size() < 2) return std::nullopt;
    double sign = 1;
    if (text.front() == '+' || text.front() == '-') {
        sign = text.front() == '-' ? -1 : 1;
        text.remove_prefix(1);
    }
    const char unit = text.back();
    const double unitSeconds = unit == 's' ? 1 : unit == 'm' ? 60 : unit == 'h' ? 3600 : 0;
    text.remove_suffix(1);
    const std::optional<double> amount = ParseNumber(text);
    // An unknown unit left unitSeconds at 0. One sign is already gone, so "--3h" still reads as
    // negative here and is refused.
    if (unitSeconds == 0 || !amount || *amount < 0) return std::nullopt;
    // For "-1.5h" this is -1 * 1.5 * 3600, or -5400 seconds.
    return sign * *amount * unitSeconds;
}

// Parses one trimmed line and serves a single Parse call, since that uses up rest_ and fills
// line_. It holds a view, so the script's text must outlive it.
class LineParser {
public:
    explicit LineParser(std::string_view rest) : rest_(rest) {}

    ScriptLine Parse() {
        if (NextWord(rest_) != "at") throw Problem{"expected 'at TIME ACTION ...'"};
        const std::string_view timeText = NextWord(rest_);
        const std::optional<double> time = ParseNumber(timeText);
        if (!time || *time < 0)
            throw Problem{fmt::format("'{}' is not a time in seconds", timeText)};
        line_.time = *time;
        ParseAction(NextWord(rest_));
        // Catches surplus words, as in "release now"; for click and dump, Remainder has already
        // emptied rest_.
        if (!rest_.empty()) throw Problem{fmt::format("unexpected '{}'", rest_)};
        return line_;
    }

    // Carries what is wrong with the line, without its place.
    struct Problem {
        std::string what;
    };

private:
    void ParseAction(std::string_view action) {
        if (action.empty()) throw Problem{"missing action after the time"};
        if (action == "press") {
            line_.action = ScriptAction::Press;
            line_.from = Point("press X Y");
        } else if (action == "move") {
            line_.action = ScriptAction::Move;
            line_.from = Point("move X Y");
        } else if (action == "release") {
            line_.action = ScriptAction::Release;
        } else if (action == "drag") {
            line_.action = ScriptAction::Drag;
            // Each Point takes two words off rest_, so the start must be read before the end.
            line_.from = Point("drag X1 Y1 X2 Y2");
            line_.to = Point("drag X1 Y1 X2 Y2");
        } else if (action == "click") {
            line_.action = ScriptAction::Click;
            line_.text = Remainder("click needs an object name");
        } else if (action == "back") {
            line_.action = ScriptAction::Back;
        } else if (action == "ad") {
            line_.action = ScriptAction::Ad;
            line_.text = NextWord(rest_);
            if (std::find(kAdOutcomes.begin(), kAdOutcomes.end(), line_.text) == kAdOutcomes.end())
                throw Problem{"ad needs reward, close, fail-show or fail-load"};
        } else if (action == "clock") {
            line_.action = ScriptAction::Clock;
            const std::optional<double> amount = ParseClockAmount(NextWord(rest_));
            if (!amount) throw Problem{"clock needs an amount like +3h, -30m or +90s"};
            line_.clockSeconds = *amount;
        } else if (action == "dump") {
            line_.action = ScriptAction::Dump;
            line_.text = Remainder("dump needs a file name");
        } else {
            throw Problem{fmt::format("unknown action '{}'", action)};
        }
    }

    Vec2 Point(std::string_view form) {
        const std::optional<double> x = ParseNumber(NextWord(rest_));
        const std::optional<double> y = ParseNumber(NextWord(rest_));
        if (!x || !y) throw Problem{fmt::format("expected '{}' with numbers", form)};
        return {static_cast<float>(*x), static_cast<float>(*y)};
    }

    // Names may hold blanks: the rest of the line is the name.
    std::string Remainder(std::string_view missing) {
        std::string text(rest_);
        rest_ = {};
        if (text.empty()) throw Problem{std::string(missing)};
        return text;
    }

    std::string_view rest_;
    ScriptLine line_;
};

}  // namespace

std::string Script::Where(const ScriptLine& line) const {
    return fmt::format("{}:{}", fileName, line.lineNumber);
}

Script ParseScript(std::string_view text, std::string fileName) {
    Script script{std::move(fileName), {}};
    int lineNumber = 0;
    while (!text.empty()) {
        // A last line without \n ends at the text's end; there end + 1 would be one too far, which
        // the second min prevents.
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view raw = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        // Blank and comment lines count too, so errors name the line an editor shows.
        ++lineNumber;
        // A # starts a comment wherever it stands, also inside a click or dump name.
        raw = Trim(raw.substr(0, raw.find('#')));
        if (raw.empty()) continue;
        try {
            ScriptLine line = LineParser(raw).Parse();
            line.lineNumber = lineNumber;
            // Equal times are fine, earlier ones are not: ScriptRunner stops at the first line not
            // yet due and relies on this order.
            if (!script.lines.empty() && line.time < script.lines.back().time)
                throw LineParser::Problem{
                    fmt::format("time {} is earlier than the line before ({})", line.time,
                                script.lines.back().time)};
            script.lines.push_back(std::move(line));
        } catch (const LineParser::Problem& problem) {
            // The fileName parameter was moved from above, so the name is taken from the script.
            throw ScriptError(fmt::format("{}:{}: {}", script.fileName, lineNumber, problem.what));
        }
    }
    return script;
}

Script ReadScriptFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ScriptError(fmt::format("{}: cannot read the script", file.string()));
    std::ostringstream text;
    // An empty file makes this insertion fail, but str() is then simply empty and gives a script
    // without lines.
    text << in.rdbuf();
    return ParseScript(text.str(), file.string());
}

}  // namespace deflect
