#pragma once
// A shipped solution replayed the way CI and the README replay it: its difficulty stored first,
// then the level run headless for as long as the binary runs a script (one second past its
// last line), counting what the checker's table shows.

#include <filesystem>
#include <optional>
#include <string>

namespace deflect {

struct SolutionReplay {
    std::string level;
    int difficulty = 0;
    bool cleared = false;
    std::string grade = "F";
    float timeLeft = 0;
    int drags = 0;
    int rebounds = 0;
    int items = 0;             // time items taken
    long steps = 0;            // fixed steps from the launch to the clear (or the run's end)
    long framesOutOfView = 0;  // frames in play with the ball outside the camera's view
};

// level: the scene the script belongs to ("Level_7" for scenes/solutions/Level_7.script);
// dataRoot: the folder holding scenes/ and assets/, the game's own when empty. Throws
// ScriptError for a script that does not read or states no difficulty.
SolutionReplay ReplaySolution(const std::string& level, const std::filesystem::path& script,
                              const std::filesystem::path& dataRoot = {});

}  // namespace deflect
