#include <algorithm>

#include <gtest/gtest.h>

#include "game/ball/player.h"
#include "platform/automation/script.h"
#include "platform/automation/state_dump.h"
#include "platform/engine/data_root.h"
#include "platform/engine/engine.h"
#include "platform/engine/world_snapshot.h"
#include "tests/support/test_world.h"
#include "tools/level_run.h"

namespace deflect {
namespace {
using nlohmann::json;

// What a restored run must give back exactly; the log, service calls and stored settings live
// outside the world.
json WorldPart(Engine& engine) {
    const json dump = StateDump(engine);
    return {{"frame", dump["frame"]},
            {"realTime", dump["realTime"]},
            {"timeScale", dump["timeScale"]},
            {"objects", dump["objects"]}};
}

// The lines carried out on the frame given or later (a line falls on the first frame whose time
// reaches its own).
Script LinesFrom(const Script& script, long frame) {
    Script rest{script.fileName, {}};
    for (const ScriptLine& line : script.lines)
        if (line.time * 60 > static_cast<double>(frame - 1) + 1e-6) rest.lines.push_back(line);
    return rest;
}

// A shipped level with its solution: after a snapshot taken mid-run, the run plays on to its
// clear; restored, it plays the same frames again to the same world.
TEST(WorldSnapshot, ARestoredLevelPlaysOnExactlyAsItFirstDid) {
    const Script solution =
        ReadScriptFile(FindDataRoot(RunningExecutable()) / "scenes/solutions/Level_2.script");
    LevelRun run("Level_2", 1);
    run.Follow(solution);
    std::optional<WorldSnapshot> snapshot;
    long capturedBefore = 0;
    while (!snapshot) {
        run.Step();
        // Past the launch and the first drag, so the snapshot holds a laid plate.
        if (run.ball() && run.ball()->timesOfBounced > 0)
            snapshot = WorldSnapshot::Capture(run.engine());
        capturedBefore = run.NextFrame();
        ASSERT_LT(capturedBefore, 600);
    }
    const long end = static_cast<long>(solution.EndTime() * 60) + 60;
    while (run.NextFrame() <= end) run.Step();
    const json first = WorldPart(run.engine());
    ASSERT_FALSE(run.ball()->isGravityExistent) << "the solution clears the level";

    snapshot->Restore(run.engine());
    EXPECT_EQ(run.NextFrame(), capturedBefore);
    run.Follow(LinesFrom(solution, capturedBefore));
    while (run.NextFrame() <= end) run.Step();
    EXPECT_EQ(WorldPart(run.engine()), first);
}

// What the game draws after a restore is what it drew after the capture (the survival course's
// next fragment comes from these draws), and a back key held when the world was left is not held
// in the world come back.
TEST(WorldSnapshot, RestoresTheRandomDrawsAndDropsAHeldBackKey) {
    LevelRun run("Level_2", 1);
    std::optional<WorldSnapshot> snapshot;
    while (!(snapshot = WorldSnapshot::Capture(run.engine()))) run.Step();
    const auto draws = [&run] {
        std::vector<uint64_t> drawn;
        for (int i = 0; i < 4; ++i) drawn.push_back(run.engine().random()());
        return drawn;
    };
    const std::vector<uint64_t> first = draws();
    run.engine().input().QueueBack();
    run.Step();
    ASSERT_TRUE(run.engine().input().BackKeyHeld());

    snapshot->Restore(run.engine());
    EXPECT_FALSE(run.engine().input().BackKeyHeld());
    EXPECT_EQ(draws(), first);
}

TEST(WorldSnapshot, IsNotTakenWhileTheLauncherRunsOrAPressIsHeld) {
    LevelRun run("Level_2", 1);
    run.Step();
    run.Step();
    EXPECT_FALSE(WorldSnapshot::Capture(run.engine())) << "the launch sequence runs";
    while (!WorldSnapshot::Capture(run.engine())) run.Step();
    run.engine().input().QueuePointer(PointerEventType::Press, {640, 360});
    EXPECT_FALSE(WorldSnapshot::Capture(run.engine())) << "input waits";
    run.Step();
    EXPECT_FALSE(WorldSnapshot::Capture(run.engine())) << "the pointer is down";
}

// A bumper is destroyed by the ball that meets it; going back to before brings it back, and it
// works again.
TEST(WorldSnapshot, BringsBackWhatWasDestroyedSinceWithItsCollider) {
    testing::TestWorld world;
    world.WriteScene(
        "Bumper",
        {{"objects",
          {{{"name", "Player"},
            {"tag", "Players"},
            {"position", {0, 1}},
            {"components",
             {{{"type", "CircleCollider"}, {"radius", 0.15}},
              {{"type", "MovingBody"}},
              {{"type", "Player"}, {"gravity", 0.01}, {"regularReflectVelocityY", 0.2}}}}},
           {{"name", "Bumper"},
            {"tag", "PlatePerpendicular"},
            {"components", {{{"type", "BoxCollider"}, {"size", {1, 0.2}}}}}}}}});
    world.Start("Bumper");
    Player& ball = world.Get<Player>("Player");
    GameObject& bumper = world.Object("Bumper");
    ball.isGravityExistent = true;
    ball.speedVector = {0.05f, -0.1f, 0};
    const std::optional<WorldSnapshot> before = WorldSnapshot::Capture(world.engine());
    ASSERT_TRUE(before);
    world.RunSeconds(1);
    ASSERT_TRUE(bumper.Destroyed());
    const json bounced = WorldPart(world.engine());

    before->Restore(world.engine());
    EXPECT_FALSE(bumper.Destroyed());
    EXPECT_TRUE(bumper.ActiveInHierarchy());
    world.RunSeconds(1);
    EXPECT_TRUE(bumper.Destroyed());
    EXPECT_EQ(WorldPart(world.engine()), bounced);
}

// A ball inside a trigger at the snapshot is still inside it after the restore: no second entry
// (a survival fragment would be laid twice).
TEST(WorldSnapshot, KeepsTheContactsInProgress) {
    testing::TestWorld world;
    world.WriteScene(
        "Inside",
        {{"objects",
          {{{"name", "Ball"},
            {"components",
             {{{"type", "CircleCollider"}, {"radius", 0.15}}, {{"type", "MovingBody"}}}}},
           {{"name", "Zone"},
            {"components", {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {2, 2}}}}}}}}});
    world.Start("Inside");
    const auto entries = [&world] {
        return std::count_if(world.events.begin(), world.events.end(),
                             [](const json& event) { return event["event"] == "trigger-enter"; });
    };
    world.RunSeconds(0.1);
    ASSERT_EQ(entries(), 1);
    const std::optional<WorldSnapshot> inside = WorldSnapshot::Capture(world.engine());
    ASSERT_TRUE(inside);
    world.Object("Ball").SetPosition({5, 0, 0});
    world.RunSeconds(0.1);

    inside->Restore(world.engine());
    world.RunSeconds(0.1);
    EXPECT_EQ(entries(), 1);
}

}  // namespace
}  // namespace deflect
