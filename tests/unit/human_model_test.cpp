// The human model is what its name says: on a small level of the test's own, a run with no delay
// and no noise clears it; the same seed plays the same run twice and another seed another; and a
// run's script replays in the game to the same end.

#include <fstream>

#include <gtest/gtest.h>

#include "tests/support/level_fixture.h"
#include "tools/checker/solution_replay.h"
#include "tools/human/human_player.h"

namespace deflect {
namespace {
using testing::LevelFixture;

// A room over needles: the ball is launched at (-3, -1.5) and falls back onto them unless
// plates carry it right to the clear item.
LevelFixture SmallRoom() {
    return LevelFixture("Level_1",
                        {LevelFixture::Needles("NeedleFloor", 1, -5, 18, 0.4),
                         LevelFixture::Wall("WallLeft", -8, 0.5, 11, 90),
                         LevelFixture::Wall("WallRight", 10, 0.5, 11, 90),
                         LevelFixture::Wall("WallCeiling", 1, 6, 18, 0),
                         LevelFixture::Bounds(-9, -6, 11, 7), LevelFixture::ClearItem(5, -1.5)});
}

HumanOptions Flawless() {
    HumanOptions options;
    options.reactionSeconds = 0;
    options.timingNoiseSeconds = 0;
    options.angleNoiseDegrees = 0;
    return options;
}

TEST(HumanModel, WithNoDelayAndNoNoiseClearsASmallLevel) {
    const LevelFixture room = SmallRoom();
    for (const int32_t difficulty : {2, 1}) {
        const HumanTry attempt{
            .scene = room.Scene(), .difficulty = difficulty, .dataRoot = room.Root()};
        const HumanRun run = PlayHuman(attempt, Flawless());
        EXPECT_EQ(run.outcome, HumanOutcome::Cleared) << difficulty << ": " << run.Summary();
        EXPECT_GT(run.timeLeft, 0) << difficulty;
        EXPECT_FALSE(run.drags.empty()) << "the room needs plates";
    }
}

std::string Played(const HumanTry& attempt) {
    return PlayHuman(attempt, HumanOptions{}).Script(attempt);
}

TEST(HumanModel, TheSameSeedPlaysTheSameRunAndAnotherSeedAnother) {
    const LevelFixture room = SmallRoom();
    HumanTry attempt{.scene = room.Scene(), .difficulty = 2, .seed = 7, .dataRoot = room.Root()};
    const std::string first = Played(attempt);
    EXPECT_EQ(Played(attempt), first);
    attempt.seed = 8;
    EXPECT_NE(Played(attempt), first) << "the hand errs by its seed";
}

// The game replays the script as the checker replays a solution: the same clear, to the frame.
TEST(HumanModel, ARunsScriptReplaysInTheGameToTheSameEnd) {
    const LevelFixture room = SmallRoom();
    for (const auto& [options, seed] : {std::pair{Flawless(), 1}, std::pair{HumanOptions{}, 3}}) {
        const HumanTry attempt{.scene = room.Scene(),
                               .difficulty = 2,
                               .seed = static_cast<uint64_t>(seed),
                               .dataRoot = room.Root()};
        const HumanRun run = PlayHuman(attempt, options);
        const SolutionReplay replay =
            ReplaySolution(room.Scene(), room.WriteSolution(run.Script(attempt)), room.Root());
        EXPECT_EQ(replay.cleared, run.outcome == HumanOutcome::Cleared) << run.Summary();
        EXPECT_FLOAT_EQ(replay.timeLeft, run.timeLeft) << run.Summary();
        EXPECT_EQ(replay.drags, static_cast<int>(run.drags.size()));
    }
}

}  // namespace
}  // namespace deflect
