// deflect-probe: plays each level and survival many times with seeded random and exploring drags,
// headless, checks every frame, and prints a table per level; exits 1 when a ball escaped its
// level, got into a wall, or a run ended neither cleared, dead nor timed out.
//
//   deflect-probe                                  # every level and survival, 300 runs each
//   deflect-probe Level_5 --runs 1000 --difficulty 2 --seed 7

#include <iostream>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "content/levels.h"
#include "content/scenes.h"
#include "tools/probe/probe.h"

namespace {

std::vector<std::string> EveryLevel() {
    std::vector<std::string> levels;
    for (int n = 1; n <= deflect::content::kNumberOfStages; ++n)
        levels.push_back(deflect::scenes::kLevelPrefix + std::to_string(n));
    levels.push_back(deflect::scenes::kSurvivalModeScene);
    return levels;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Plays deflect's levels with random drags and tells whether anything escapes."};
    std::vector<std::string> levels;
    deflect::ProbeOptions options;
    bool failOutOfView = false;
    app.add_option("levels", levels, "scene names (default: Level_1 to Level_30, SurvivalMode_0)");
    app.add_option("--runs", options.runs, "runs per level")->check(CLI::PositiveNumber);
    app.add_option("--difficulty", options.difficulty,
                   "stored difficulty: 0 Normal, 1 Hard, 2 Easy")
        ->check(CLI::Range(0, 2));
    app.add_option("--seed", options.seed, "seed of the drags and the survival draws");
    app.add_option("--seconds", options.secondsPerRun,
                   "seconds of play after which a run has timed out")
        ->check(CLI::PositiveNumber);
    app.add_flag("--fail-out-of-view", failOutOfView,
                 "fail as well when a frame leaves the ball out of view");
    CLI11_PARSE(app, argc, argv);
    if (levels.empty()) levels = EveryLevel();

    std::cout << "| level | runs | clears | deaths | time-outs | escapes | inside a wall | "
                 "unfinished | frames out of view |\n"
              << "|---|---|---|---|---|---|---|---|---|\n";
    int faulty = 0;
    for (const std::string& level : levels) {
        try {
            const deflect::ProbeTally t = deflect::ProbeLevel(level, options);
            std::cout << fmt::format("| {} | {} | {} | {} | {} | {} | {} | {} | {} |\n", t.level,
                                     t.runs, t.clears, t.deaths, t.timeOuts, t.escapes,
                                     t.insideWall, t.unfinished, t.framesOutOfView)
                      << std::flush;
            if (t.Faulty() || (failOutOfView && t.framesOutOfView > 0)) ++faulty;
        } catch (const std::exception& error) {
            std::cout << fmt::format("| {} | cannot be played: {} | | | | | | | |\n", level,
                                     error.what());
            ++faulty;
        }
    }
    std::cout << fmt::format("\n{} of {} levels at fault\n", faulty, levels.size());
    return faulty > 0 ? 1 : 0;
}
