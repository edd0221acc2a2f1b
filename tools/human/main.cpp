// deflect-human: plays a level, or survival, as the human model plays it (a casual player on a
// phone: late eyes, an erring hand), headless on the game's own engine, and tells how each try
// went. Try k plays with the seed given plus k, so any one of them can be played again alone.
//
//   deflect-human Level_7 --tries 20                  # twenty tries at Easy
//   deflect-human Level_7 --seed 12 --out run.script  # one try, written as a replay script
//   deflect-human SurvivalMode_0 --survive 30 --difficulty 1

#include <fstream>
#include <iostream>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "tools/human/human_options_cli.h"
#include "tools/human/human_player.h"

int main(int argc, char** argv) {
    CLI::App app{"Plays a deflect level as a casual human player would, and tells how it went."};
    deflect::HumanTry attempt;
    deflect::HumanOptions options;
    int tries = 1;
    std::string out, root;
    app.add_option("scene", attempt.scene, "Level_N or SurvivalMode_0")->required();
    app.add_option("--tries", tries, "tries to play, seeds one after another")
        ->check(CLI::PositiveNumber);
    app.add_option("--seed", attempt.seed,
                   "the first try's seed (the game's draws and the hand's)");
    app.add_option("--difficulty", attempt.difficulty,
                   "stored difficulty: 0 Normal, 1 Hard, 2 Easy (default)")
        ->check(CLI::Range(0, 2));
    app.add_option("--survive", attempt.surviveSeconds,
                   "survival: a run that lasts this many scaled seconds has survived");
    app.add_option("--out", out, "write the first try's run as a replay script");
    app.add_option("--root", root, "the folder holding scenes/ and assets/ (default: the game's)")
        ->check(CLI::ExistingDirectory);
    deflect::AddHumanOptions(app, options);
    CLI11_PARSE(app, argc, argv);
    attempt.dataRoot = root;

    try {
        int cleared = 0;
        const uint64_t first = attempt.seed;
        for (int k = 0; k < tries; ++k) {
            attempt.seed = first + static_cast<uint64_t>(k);
            const deflect::HumanRun run = deflect::PlayHuman(attempt, options);
            std::cout << fmt::format("{} seed {}: {}\n", attempt.scene, attempt.seed,
                                     run.Summary());
            cleared += run.outcome == deflect::HumanOutcome::Cleared ||
                       run.outcome == deflect::HumanOutcome::Survived;
            if (k == 0 && !out.empty() && !(std::ofstream(out) << run.Script(attempt))) {
                std::cerr << "deflect-human: cannot write " << out << '\n';
                return 2;
            }
        }
        if (tries > 1) std::cout << fmt::format("{} of {} tries made it\n", cleared, tries);
    } catch (const std::exception& error) {
        std::cerr << "deflect-human: " << error.what() << '\n';
        return 2;
    }
    return 0;
}
