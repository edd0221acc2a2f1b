#pragma once
// The human model: a closed-loop player standing for a casual player on a phone. It sees the game
// late (a reaction delay), foresees a short way ahead from what it saw, and presses with a
// hand that errs: the press comes early or late, the drag turns off its aim, presses are never
// closer than a floor, and it aims only at a few directions. It plays a level (or survival)
// frame by frame on the game's own engine, headless, and its run is written as a script that
// replays in the game like any other.
//
// What it foresees is its own picture of the game: the world as it saw it, played on with the
// drags it meant to make since (not the ones its hand made), then each drag it could make next
// flown a moment on, judged also turned by its hand's error either way. It presses the best of
// them by the solver's guess of the time left at the clear (in survival, of the score) when that
// beats holding off (the ball untouched, or the best drag a moment later) by a clear margin:
// presses cost it, as they cost a person. A foreseen death costs more than its moment. The guess
// goes by way of the time items worth their detour; an item it has gone for a while without
// taking it leaves out from then on.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/solver/drag.h"

namespace deflect {

// The hand and the eye work in real seconds: they do not slow down with the game. What it
// foresees and what it is willing to try are the ball's flight, in the game's own seconds.
struct HumanOptions {
    double reactionSeconds = 0.3;          // real: from what happens on screen to the hand
    double timingNoiseSeconds = 4.0 / 60;  // real: a press comes up to this early or late
    double angleNoiseDegrees = 10;         // a drag turns up to this far off its aim
    double pressGapSeconds = 0.37;         // real: the least time from one press to the next
    int directions = 8;                    // the drags it aims at, evenly round the circle
    double rethinkSeconds = 0.1;           // real: how often it looks again while holding off
    double lookAheadSeconds = 1.0;         // game: how far it foresees the ball after a drag
    double patienceSeconds = 4.0;          // game: how long it goes for one time item
};

struct HumanTry {
    std::string scene;       // Level_N or SurvivalMode_0
    int32_t difficulty = 2;  // the stored difficulty: 0 Normal, 1 Hard, 2 Easy
    uint64_t seed = 1;       // the game's random draws and the hand's errors
    // Survival: the run ends as survived after this many scaled seconds in play.
    double surviveSeconds = 30;
    std::filesystem::path dataRoot;  // scenes/ and assets/; the game's own when empty
};

enum class HumanOutcome { Cleared, Died, OutOfTime, Survived };

struct HumanRun {
    HumanOutcome outcome = HumanOutcome::Died;
    float timeLeft = 0;                // at the run's end; survival: the score
    double secondsInPlay = 0;          // scaled, from the launch
    std::string grade = "F";           // of a cleared level
    std::vector<std::string> opening;  // script lines before the first drag (a panel's OK)
    std::vector<Drag> drags;           // as the hand made them
    long lastFrame = 0;                // the frame the run ended on

    // The script that replays the run with `deflect --headless --scene SCENE --script FILE`:
    // the difficulty and seed lines, a comment saying how it went, the drags, and a last line
    // that keeps the replay going until the run's end.
    std::string Script(const HumanTry& attempt) const;
    std::string Summary() const;  // "cleared, grade B, 12.31 s left, 9 drags"
};

HumanRun PlayHuman(const HumanTry& attempt, const HumanOptions& options);

const char* OutcomeName(HumanOutcome outcome);

}  // namespace deflect
