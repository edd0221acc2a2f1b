#pragma once
// A watch: the run of a level with its shipped solution as the script, at the difficulty and
// with the seed the solution states, so a designer sees in the window what the solver found. It
// plays on a data folder of its own unless one is given, and leaves the player's own alone.

#include <filesystem>

#include "app/run_options.h"

namespace deflect {

class SolutionWatch {
public:
    // Fills in the options' scene, script, seed (unless one is given) and data folder, and
    // stores the difficulty there. Throws RunError when the level has no solution that states
    // its difficulty, or the folder cannot be used.
    SolutionWatch(RunOptions& options, const std::filesystem::path& dataRoot);
    // Removes a data folder of its own.
    ~SolutionWatch();
    SolutionWatch(const SolutionWatch&) = delete;
    SolutionWatch& operator=(const SolutionWatch&) = delete;

private:
    std::filesystem::path scratch_;
};

}  // namespace deflect
