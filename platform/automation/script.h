#pragma once
// Scripts: timed input and checks for headless runs, one "at T WHAT ..." line each. T is seconds
// of real time since launch; the times never go back.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"

namespace deflect {

// "FILE:LINE: what is wrong", for a line that does not parse or cannot be carried out.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class ScriptAction { Press, Move, Release, Drag, Click, Back, Ad, Clock, Dump };

struct ScriptLine {
    int lineNumber = 0;
    double time = 0;
    ScriptAction action = ScriptAction::Press;
    Vec2 from;                // press, move, drag start
    Vec2 to;                  // drag end
    std::string text;         // click: object name; ad: outcome; dump: file
    double clockSeconds = 0;  // clock: signed amount to move the local clock by
};

struct Script {
    std::string fileName;  // as errors name it
    std::vector<ScriptLine> lines;

    // Real time of the last line; 0 for an empty script.
    double EndTime() const { return lines.empty() ? 0 : lines.back().time; }
    std::string Where(const ScriptLine& line) const;
};

Script ParseScript(std::string_view text, std::string fileName);
Script ReadScriptFile(const std::filesystem::path& file);

}  // namespace deflect
