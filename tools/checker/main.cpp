// deflect-check: replays every level's solution headless and prints a table of what each run
// did; exits 1 when a solution does not clear its level, leaves the ball out of view, or falls
// short of the grades asked for.
//
//   deflect-check                                   # every scenes/solutions/Level_N.script
//   deflect-check --least-grade B --least-a 25 Level_3 Level_4

#include <algorithm>
#include <iostream>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "app/solution_file.h"
#include "platform/automation/script.h"
#include "platform/engine/data_root.h"
#include "tools/checker/solution_replay.h"

namespace {

// Any text other than A, B or C, the empty one included, ranks 0 and so falls short even of the
// default least grade C.
int GradeRank(const std::string& grade) {
    return grade == "A" ? 3 : grade == "B" ? 2 : grade == "C" ? 1 : 0;
}

std::vector<std::string> EveryLevel() {
    std::vector<std::string> levels;
    // The range is also written in the help text of the levels option below; change both together.
    for (int n = 1; n <= 30; ++n) levels.push_back("Level_" + std::to_string(n));
    return levels;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Replays deflect's level solutions and tells how each run went."};
    std::vector<std::string> levels;
    std::string solutions, root;
    std::string leastGrade = "C";
    int leastA = 0;
    app.add_option("levels", levels, "scene names (default: Level_1 to Level_30)");
    app.add_option("--solutions", solutions, "folder of LEVEL.script files")
        ->check(CLI::ExistingDirectory);
    app.add_option("--least-grade", leastGrade, "fail when a solution grades lower")
        ->check(CLI::IsMember({"A", "B", "C"}));
    app.add_option("--least-a", leastA, "fail when fewer solutions grade A");
    app.add_option("--root", root, "the folder holding scenes/ and assets/ (default: the game's)")
        ->check(CLI::ExistingDirectory);
    // On bad arguments or a call for help this macro returns from main with the parser's exit
    // code, so no level is replayed.
    CLI11_PARSE(app, argc, argv);
    if (levels.empty()) levels = EveryLevel();
    // Used here to find the default solution files; the replay below is handed root as typed,
    // empty when the option is absent.
    const std::filesystem::path dataRoot = root.empty()
                                               ? deflect::FindDataRoot(deflect::RunningExecutable())
                                               : std::filesystem::path(root);

    std::cout << "| level | difficulty | grade | time left | items | drags | rebounds | steps | "
                 "frames out of view |\n"
              << "|---|---|---|---|---|---|---|---|---|\n";
    int failures = 0, gradesA = 0;
    for (const std::string& level : levels) {
        // The try sits inside the loop so that one bad solution costs its own row and the
        // remaining levels are still replayed.
        try {
            const std::filesystem::path file =
                solutions.empty() ? deflect::SolutionFile(dataRoot, level)
                                  : std::filesystem::path(solutions) / (level + ".script");
            const deflect::SolutionReplay run = deflect::ReplaySolution(level, file, root);
            std::cout << fmt::format("| {} | {} | {} | {:.2f} | {} | {} | {} | {} | {} |\n",
                                     run.level, run.difficulty, run.grade, run.timeLeft, run.items,
                                     run.drags, run.rebounds, run.steps, run.framesOutOfView);
            // Counted apart from the failures: an A run whose ball left the view adds to both
            // numbers.
            gradesA += run.grade == "A";
            // However many of these conditions hold, a level counts as one failure. With
            // --least-grade B, a C run fails as 1 < 2.
            if (!run.cleared || run.framesOutOfView > 0 ||
                GradeRank(run.grade) < GradeRank(leastGrade))
                ++failures;
        } catch (const std::exception& error) {
            // The empty cells keep the row at the header's nine columns.
            std::cout << fmt::format("| {} | | unreadable: {} | | | | | | |\n", level,
                                     error.what());
            ++failures;
        }
    }
    std::cout << fmt::format("\n{} of {} solutions grade A; {} fall short\n", gradesA,
                             levels.size(), failures);
    // The count of A grades can fail the whole check by itself: with --least-a 25, 24 of them exit
    // 1 even when no level fell short. The default 0 never does.
    return failures > 0 || gradesA < leastA ? 1 : 0;
}
