// deflect-solve: finds drags that clear a level, headless on the game's own engine, and writes
// them as a script that `deflect --headless --scene LEVEL --script FILE` replays.
//
//   deflect-solve Level_7                       # a minute of CPU at most, the script on stdout
//   deflect-solve Level_7 --out scenes/solutions/Level_7.script --cpu 300 --beams 4,16,64,256

#include <fstream>
#include <iostream>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "game/rules/grade_criteria.h"
#include "tools/solver/solver.h"

namespace {

// What the best run came to: a level's grade and time left, or a survival run's score.
std::string Outcome(const std::string& level, const deflect::SolverOptions& options,
                    const deflect::Solution& best) {
    // In survival timeLeft holds the score, so it must not be graded as seconds.
    if (options.surviveSeconds)
        return fmt::format("score {:.2f} after {:.0f} s, {} drags", best.timeLeft,
                           *options.surviveSeconds, best.drags.size());
    return fmt::format("grade {}, {:.2f} s left, {} drags",
                       deflect::GradeOfScene(best.timeLeft, level, deflect::GradeCriteriaTable()),
                       best.timeLeft, best.drags.size());
}

// Without a best run there is nothing to dereference, so that case returns first.
std::string Summary(const std::string& level, const deflect::SolverOptions& options,
                    const deflect::SolverReport& report) {
    const bool survival = options.surviveSeconds.has_value();
    if (!report.best)
        return fmt::format("{}: {} found in {:.1f} s of CPU ({} drags tried)", level,
                           survival ? "no run that lasts" : "no clear", report.cpuSeconds,
                           report.branches);
    // A survival search stops at its first success, so no separate time for the first one is
    // given.
    if (survival)
        return fmt::format("{}: {}; found after {:.1f} s of CPU ({} drags tried)", level,
                           Outcome(level, options, *report.best), report.cpuSeconds,
                           report.branches);
    return fmt::format(
        "{}: {}; first clear after {:.1f} s of CPU, {:.1f} s in all ({} drags tried)", level,
        Outcome(level, options, *report.best), report.firstClearSeconds, report.cpuSeconds,
        report.branches);
}

}  // namespace

// Parses the options, runs the search once and writes what it found. Exit code 0 means a script
// was written, 1 that the search ended without a run, 2 that it threw or the output could not be
// written. Once the arguments are parsed, standard output carries only the script, so it can be
// piped; messages go to standard error.
int main(int argc, char** argv) {
    CLI::App app{"Finds drags that clear a deflect level and writes them as a replay script."};
    std::string level, out;
    deflect::SolverOptions options;
    bool quiet = false;
    // Stays empty when the option is not given, and the search then goes on for better clears
    // until its passes or CPU seconds run out.
    std::optional<float> goodEnough;
    app.add_option("level", level, "scene name, such as Level_7")->required();
    app.add_option("--out", out, "where to write the script (default: standard output)");
    app.add_option("--difficulty", options.difficulty,
                   "stored difficulty: 0 Normal, 1 Hard, 2 Easy")
        ->check(CLI::Range(0, 2));
    app.add_option("--cpu", options.cpuSeconds, "CPU seconds to search at most");
    // One pass of the search per number, in the order given: 4,16,64 asks for three.
    app.add_option("--beams", options.beamWidths, "beam width of each pass")->delimiter(',');
    // Spread evenly over the circle: 36 tries one every 10 degrees.
    app.add_option("--directions", options.directions, "outgoing directions tried per drag")
        ->check(CLI::Range(4, 360));
    app.add_option("--delays", options.pressDelays,
                   "frames waited before each drag, after the last one's release")
        ->delimiter(',');
    app.add_option("--good-enough", goodEnough, "stop at the first clear with this much time left");
    app.add_option("--seed", options.seed, "the run's random seed (survival draws)");
    // Its presence alone switches the whole search from clearing to surviving, so it has no
    // default.
    std::optional<double> survive;
    app.add_option("--survive", survive,
                   "survival: play until the run has lasted this many scaled seconds");
    app.add_flag("--quiet", quiet, "no progress lines on standard error");
    std::string root;
    app.add_option("--root", root, "the folder holding scenes/ and assets/ (default: the game's)")
        ->check(CLI::ExistingDirectory);
    // Returns from main on bad arguments or --help, so the lines below run only after a full
    // parse.
    CLI11_PARSE(app, argc, argv);
    options.dataRoot = root;
    options.goodEnough = goodEnough;
    options.surviveSeconds = survive;
    // Left empty when quiet; the solver tests it before calling.
    if (!quiet) options.progress = [](const std::string& line) { std::cerr << line << '\n'; };

    try {
        const deflect::SolverReport report = deflect::SolveLevel(level, options);
        std::cerr << Summary(level, options, report) << '\n';
        if (!report.best) return 1;
        // Difficulty and seed go into the script's header, since the drags were found under those
        // settings.
        const std::string script = deflect::SolutionScript(
            *report.best, options.difficulty, options.seed,
            "found by deflect-solve: " + Outcome(level, options, *report.best));
        if (out.empty()) {
            std::cout << script;
        } else if (!(std::ofstream(out) << script)) {
            // A file that will not open fails the stream test just as a failed write does, and
            // both end here.
            std::cerr << "deflect-solve: cannot write " << out << '\n';
            return 2;
        }
    } catch (const std::exception& error) {
        std::cerr << "deflect-solve: " << error.what() << '\n';
        return 2;
    }
    return 0;
}
