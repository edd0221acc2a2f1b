/*
 * Writes a ghost as lines of text and reads it back strictly. Reading moves one Lines cursor
 * through a fixed order: header, time left, step count, places, end. The helpers return nullopt
 * for text they refuse, and ReadGhostText turns the first refusal into a Problem with the number
 * of the line asked for last. The names "time-left" and "steps" stand in both the writer and the
 * reader, so they must change together.
 */
#include "game/rules/ghost_record.h"

#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "platform/culture/float_text.h"

namespace deflect {
namespace {

// The first line must equal this exactly; changing it makes the reader refuse all ghosts stored
// before.
constexpr std::string_view kHeader = "deflect ghost 1";

std::string Number(float value) {
    char text[32];
    const auto [end, error] = FloatToChars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : "0";
}

// Hands out the text line by line; the last line needs no line break. number() is the line
// asked for last, there or missing.
class Lines {
public:
    explicit Lines(std::string_view text) : rest_(text) {}
    std::optional<std::string_view> Next() {
        // Counted before the test for the end, so a missing line has a number too: after three
        // lines the fourth call returns nullopt and number() gives 4.
        ++number_;
        if (rest_.empty()) return std::nullopt;
        const size_t end = rest_.find('\n');
        std::string_view line = rest_.substr(0, end);
        // A break at the very end leaves rest_ empty, so "a\n" is one line, not two.
        rest_ = end == std::string_view::npos ? std::string_view() : rest_.substr(end + 1);
        // Lets a file with Windows line breaks read the same.
        if (line.ends_with('\r')) line.remove_suffix(1);
        return line;
    }
    int number() const { return number_; }

private:
    std::string_view rest_;
    int number_ = 0;
};

// A finite number taking the whole of text.
std::optional<float> ReadFloat(std::string_view text) {
    float value = 0;
    const auto [end, error] = FloatFromChars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<std::size_t> ReadCount(std::string_view text) {
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: "12x" stops at the x and is refused, as are "-1" and a
    // number too large for size_t.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// "name value" with the value read by read.
template <class Read>
auto Field(std::optional<std::string_view> line, std::string_view name, Read read)
    -> decltype(read(std::string_view())) {
    // The size test comes before the index: a bare "steps" has size 5, so there is no character 5
    // to look at. In "steps 2" that character is the space, and "2" goes to read.
    if (!line || !line->starts_with(name) || line->size() <= name.size() ||
        (*line)[name.size()] != ' ')
        return std::nullopt;
    return read(line->substr(name.size() + 1));
}

std::optional<Vec2> ReadPlace(std::string_view line) {
    const size_t space = line.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    const std::optional<float> x = ReadFloat(line.substr(0, space));
    // The rest after the first space must be one number, so "1 2 3" fails on "2 3".
    const std::optional<float> y = ReadFloat(line.substr(space + 1));
    if (!x || !y) return std::nullopt;
    return Vec2{*x, *y};
}

GhostReading Problem(const Lines& lines, std::string_view what) {
    return {std::nullopt, fmt::format("line {}: {}", lines.number(), what)};
}

}  // namespace

std::string GhostText(const GhostRecord& record) {
    std::string text = fmt::format("{}\ntime-left {}\nsteps {}\n", kHeader, Number(record.timeLeft),
                                   record.steps.size());
    for (Vec2 place : record.steps) text += Number(place.x) + ' ' + Number(place.y) + '\n';
    return text;
}

GhostReading ReadGhostText(std::string_view text) {
    Lines lines(text);
    // A missing line compares unequal to the header, so an empty text is refused here.
    if (lines.Next() != kHeader) return Problem(lines, "not a ghost of this game");
    const std::optional<float> timeLeft = Field(lines.Next(), "time-left", ReadFloat);
    if (!timeLeft) return Problem(lines, "no time left");
    const std::optional<std::size_t> count = Field(lines.Next(), "steps", ReadCount);
    // The limit is tested before the reserve below, so a damaged count cannot ask for a huge block
    // of memory.
    if (!count || *count > kMostGhostSteps) return Problem(lines, "no step count");
    GhostRecord record{*timeLeft, {}};
    record.steps.reserve(*count);
    while (record.steps.size() < *count) {
        const std::optional<std::string_view> line = lines.Next();
        if (!line)
            return Problem(lines, fmt::format("{} of {} steps", record.steps.size(), *count));
        const std::optional<Vec2> place = ReadPlace(*line);
        if (!place) return Problem(lines, "not a place");
        record.steps.push_back(*place);
    }
    // Even one empty line after the last place counts as too much.
    if (lines.Next()) return Problem(lines, "more than its steps");
    return {std::move(record), ""};
}

}  // namespace deflect
