/*
 * Replays one solution script on its level and measures the run. The script's text supplies
 * difficulty and seed as well as the input lines; the level then steps frame by frame while steps
 * and frames out of view are counted from launch to the end of flight. The final state of ball,
 * countdown and clear item settles the rest.
 */
#include "tools/checker/solution_replay.h"

#include <cmath>
#include <fstream>

#include "app/solution_file.h"
#include "game/ball/player.h"
#include "game/rules/grade_criteria.h"
#include "game/rules/time_limit.h"
#include "platform/automation/script.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/headless/headless_runner.h"
#include "tools/level_run.h"
#include "tools/solver/view_check.h"

namespace deflect {

SolutionReplay ReplaySolution(const std::string& level, const std::filesystem::path& script,
                              const std::filesystem::path& dataRoot) {
    std::ifstream file(script);
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    const std::optional<int> difficulty = SolutionDifficulty(text);
    if (!difficulty)
        throw ScriptError(script.string() + ":1: a solution opens with \"# difficulty: N\"");
    Script parsed = ParseScript(text, script.string());
    SolutionReplay replay{.level = level, .difficulty = *difficulty};
    // A script that names no seed runs with 1, so its replay does not vary by seed.
    const uint64_t seed = SolutionSeed(text).value_or(1);
    for (const ScriptLine& line : parsed.lines)
        if (line.action == ScriptAction::Drag) ++replay.drags;
    // Must come before parsed is moved into the run below.
    const long frames = HeadlessRunner::FrameCount(std::nullopt, &parsed);

    LevelRun run(level, *difficulty, seed, dataRoot);
    run.Follow(std::move(parsed));
    std::optional<double> launchedAt;
    std::optional<ViewCheck> view;
    bool over = false;
    while (run.NextFrame() <= frames && run.Step()) {
        const Player* ball = run.ball();
        if (!ball || over) continue;
        const double fixedTime = run.engine().time().fixedTime;
        // Set before the gravity check, so the frame that ends the flight counts too. Rounding
        // absorbs floating-point error: 2.9999 steps become 3.
        if (launchedAt) replay.steps = std::lround((fixedTime - *launchedAt) / Time::kFixedStep);
        // No gravity means two things: before the launch the ball still waits, afterwards its
        // flight is over and measuring stops.
        if (!ball->isGravityExistent) {
            over = launchedAt.has_value();
            continue;
        }
        if (!launchedAt) {
            launchedAt = fixedTime;
            view.emplace(run.engine());
        }
        if (view->OutOfView()) ++replay.framesOutOfView;
    }
    const Player* ball = run.ball();
    const TimeLimit* countdown = run.countdown();
    if (!ball || !countdown) return replay;
    const GameObject* clearItem = run.engine().Find("ItemClearStage");
    // Gravity also goes off in other states, so a clear needs a living ball and the clear item
    // gone as well.
    replay.cleared = ball->isPlayerAlive && !ball->isGravityExistent && !clearItem;
    replay.timeLeft = countdown->timelimit;
    replay.rebounds = ball->timesOfBounced;
    replay.items = ball->timesOfGettingItem;
    if (replay.cleared) replay.grade = GradeOfScene(replay.timeLeft, level, GradeCriteriaTable());
    return replay;
}

}  // namespace deflect
