// deflect-curve: the difficulty curve. The human model plays every level (and survival) a number
// of seeded tries at Easy and at Hard; the command prints each level's clear rate and grades as a
// Markdown table and draws them as a chart.
//
//   deflect-curve --chart docs/screenshots/difficulty_curve.png     # 40 tries, every level
//   deflect-curve Level_1 Level_2 --tries 20 --jobs 4

#include <iostream>
#include <thread>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "platform/engine/data_root.h"
#include "tools/curve/curve_chart.h"
#include "tools/curve/difficulty_curve.h"
#include "tools/human/human_options_cli.h"

// Reads the command line, measures the curve, prints the table and, if asked, draws the chart. The
// options are bound to variables that CLI11 fills during the parse, so the defaults that depend on
// them are worked out afterwards. A failure while measuring or drawing is printed to the error
// stream and ends the command with status 2.
int main(int argc, char** argv) {
    CLI::App app{"Measures how hard deflect's levels are for the human model, and draws it."};
    deflect::CurveOptions options;
    // hardware_concurrency may return 0 when the number is not known.
    options.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::string chart, root;
    app.add_option("scenes", options.scenes,
                   "scenes to play (default: Level_1 to Level_30 and SurvivalMode_0)");
    app.add_option("--tries", options.tries, "tries a scene at each difficulty")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    app.add_option("--seed", options.seed, "the first try's seed; try k plays with seed + k")
        ->capture_default_str();
    app.add_option("--jobs,-j", options.jobs, "processes playing at once")
        ->check(CLI::PositiveNumber);
    app.add_option("--survive", options.surviveSeconds,
                   "survival: scaled seconds a run must last to count")
        ->capture_default_str();
    std::string only;
    app.add_option("--only", only, "play one difficulty only: easy or hard")
        ->check(CLI::IsMember({"easy", "hard"}));
    app.add_option("--chart", chart, "write the chart to this PNG");
    app.add_option("--root", root, "the folder holding scenes/ and assets/ (default: the game's)")
        ->check(CLI::ExistingDirectory);
    deflect::AddHumanOptions(app, options.human);
    // Returns from main here on --help or a bad argument, before anything is played.
    CLI11_PARSE(app, argc, argv);
    // Naming any scene replaces the whole default list of 31.
    if (options.scenes.empty()) {
        for (int n = 1; n <= 30; ++n) options.scenes.push_back("Level_" + std::to_string(n));
        options.scenes.push_back("SurvivalMode_0");
    }
    options.dataRoot = root;
    // Without --only the string is empty, so both comparisons hold and both difficulties are
    // played; "easy" turns off only hard.
    options.easy = only != "hard";
    options.hard = only != "easy";

    try {
        const std::vector<deflect::CurveRow> rows = deflect::MeasureCurve(options);
        // The last seed is inclusive: 40 tries from seed 1 run to seed 40.
        const std::string caption =
            fmt::format("The human model: {} tries a level at each difficulty, seeds {} to {}",
                        options.tries, options.seed, options.seed + options.tries - 1);
        // The table goes out before the chart is drawn, so a chart that fails does not cost the
        // measured numbers.
        std::cout << caption << "; survival counts the runs that last " << options.surviveSeconds
                  << " s.\n\n"
                  << deflect::CurveTable(rows);
        if (!chart.empty())
            deflect::DrawCurveChart(rows, caption,
                                    root.empty()
                                        ? deflect::FindDataRoot(deflect::RunningExecutable())
                                        : std::filesystem::path(root),
                                    chart);
    } catch (const std::exception& error) {
        std::cerr << "deflect-curve: " << error.what() << '\n';
        return 2;
    }
    return 0;
}
