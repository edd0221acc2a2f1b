#include "tools/probe/probe.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "game/ball/block_durations.h"
#include "game/ball/player.h"
#include "game/mechanisms/chasing_walls.h"
#include "game/mechanisms/level_bounds.h"
#include "platform/automation/script.h"
#include "platform/engine/engine.h"
#include "platform/headless/headless_runner.h"
#include "platform/physics/colliders.h"
#include "tools/launch_moment.h"
#include "tools/level_run.h"
#include "tools/probe/wall_depth.h"
#include "tools/solver/drag.h"
#include "tools/solver/view_check.h"

namespace deflect {
namespace {

// A ball this much deeper in a wall than touching it is inside.
constexpr float kWallTolerance = 0.02f;
// Frames between a drag's release and the next press, at random: a tenth of a second to a
// second.
constexpr long kFewestFramesBetween = 6, kMostFramesBetween = 60;
// An exploring run lays its plate against a wall whose middle line is this near the ball.
constexpr float kNearWall = 1.2f;

enum class RunEnd { Clear, Death, TimeOut, Unfinished };

// What a run is checked against, found once in the level.
struct Level {
    const LevelBounds* bounds = nullptr;
    // Survival's bounds are the course's band, which ends a run that falls through a gap the
    // course left behind: there only a ball still alive outside them has escaped.
    bool band = false;
    std::vector<const BoxCollider*> walls;       // and plates
    std::vector<const BoxCollider*> fixedWalls;  // the level's own
    GameObject* ball = nullptr;
    float radius = 0;
};

Level Survey(Engine& engine) {
    Level level;
    for (GameObject* object : engine.Objects()) {
        if (auto* bounds = object->GetComponent<LevelBounds>()) level.bounds = bounds;
        if (object->GetComponent<ChasingWalls>()) level.band = true;
        if (object->CompareTag("PlatePerp"))
            if (auto* box = object->GetComponent<BoxCollider>()) {
                level.walls.push_back(box);
                if (!object->GetComponent<BlockDurations>()) level.fixedWalls.push_back(box);
            }
    }
    level.ball = engine.Find("Player");
    if (level.ball)
        if (auto* circle = level.ball->GetComponent<CircleCollider>())
            level.radius = circle->radius * std::abs(level.ball->LossyScale().x);
    return level;
}

bool InsideAWall(const Level& level, Vec2 at) {
    for (const BoxCollider* wall : level.walls)
        if (wall->gameObject().ActiveInHierarchy() &&
            DistanceOutsideBox(*wall, at) < level.radius - kWallTolerance)
            return true;
    return false;
}

// The point of the wall's middle line at share (-1 to 1) of its half length from its centre.
Vec2 AlongWall(const BoxCollider& wall, float share) {
    const GameObject& object = wall.gameObject();
    const float a = object.Rotation() / kDegreesPerRadian;
    const float half = wall.size.x * std::abs(object.LossyScale().x) / 2;
    return object.Position().xy() + Vec2{std::cos(a), std::sin(a)} * (share * half);
}

// The point of the wall's middle line nearest to the point.
Vec2 NearestOnWall(const BoxCollider& wall, Vec2 point) {
    const GameObject& object = wall.gameObject();
    const float a = object.Rotation() / kDegreesPerRadian;
    const float half = wall.size.x * std::abs(object.LossyScale().x) / 2;
    const Vec2 axis{std::cos(a), std::sin(a)}, d = point - object.Position().xy();
    const float along = std::clamp(d.x * axis.x + d.y * axis.y, -half, half);
    return object.Position().xy() + axis * along;
}

// One run's drags, at random moments. A random run drags in a random direction; an exploring
// run seeks the walls, where two rebounds can meet in one step: near one it lays the plate
// against it, elsewhere it sends the ball at a random point of a random wall.
class DragPicker {
public:
    DragPicker(uint64_t seed, bool exploring) : random_(seed), exploring_(exploring) {}

    long Pause() {
        return std::uniform_int_distribution<long>(kFewestFramesBetween,
                                                   kMostFramesBetween)(random_);
    }
    Vec2 Direction(const Level& level, Vec2 at, Vec2 velocity) {
        std::uniform_real_distribution<float> unit(-1, 1);
        if (exploring_ && !level.fixedWalls.empty()) {
            for (const BoxCollider* wall : level.fixedWalls) {
                const Vec2 to = NearestOnWall(*wall, at) - at;
                if (std::hypot(to.x, to.y) < kNearWall && unit(random_) > 0) return to;
            }
            std::uniform_int_distribution<size_t> pick(0, level.fixedWalls.size() - 1);
            const Vec2 target = AlongWall(*level.fixedWalls[pick(random_)], unit(random_));
            if (const auto drag = DragFor(velocity, target - at, 0)) return *drag;
        }
        const float a = (unit(random_) + 1) * std::numbers::pi_v<float>;
        return {std::cos(a), std::sin(a)};
    }

private:
    std::mt19937_64 random_;
    bool exploring_;
};

}  // namespace

ProbeTally ProbeLevel(const std::string& sceneName, const ProbeOptions& options) {
    LevelRun run(sceneName, options.difficulty, options.seed);
    const LaunchMoment start = SettleAfterLaunch(run);
    const Level level = Survey(run.engine());
    const ViewCheck view(run.engine());
    const GameObject* clearItem = run.engine().Find("ItemClearStage");
    const long framesPerRun = std::lround(options.secondsPerRun * HeadlessRunner::kFramesPerSecond);
    ProbeTally tally{.level = sceneName};
    for (int i = 0; i < options.runs; ++i) {
        const uint64_t seed = options.seed * 1000003 + static_cast<uint64_t>(i);
        start.world.Restore(run.engine());
        // Each run draws its own survival course.
        run.engine().random().seed(seed);
        run.Follow(Script{});
        DragPicker drags(seed, i % 2 == 1);
        const long first = run.NextFrame();
        long press = first + drags.Pause();
        bool escaped = false, inside = false;
        RunEnd end = RunEnd::TimeOut;
        while (run.NextFrame() - first < framesPerRun) {
            const Player& ball = *run.ball();
            if (run.NextFrame() == press) {
                const Drag drag{press, drags.Direction(level, level.ball->Position().xy(),
                                                       ball.speedVector.xy())};
                run.Follow(ParseScript(DragLine(drag), "probe"));
                press += kDragFrames + 1 + drags.Pause();
            }
            if (!run.Step()) {
                end = RunEnd::Unfinished;
                break;
            }
            const Vec2 at = level.ball->Position().xy();
            if (level.bounds && !level.bounds->Contains(at) && (ball.isPlayerAlive || !level.band))
                escaped = true;
            if (!ball.isPlayerAlive) {
                end = RunEnd::Death;
                break;
            }
            if (!ball.isGravityExistent) {
                const bool cleared = clearItem && !clearItem->ActiveInHierarchy();
                end = cleared ? RunEnd::Clear : RunEnd::Unfinished;
                break;
            }
            if (InsideAWall(level, at)) inside = true;
            if (view.OutOfView()) ++tally.framesOutOfView;
        }
        ++tally.runs;
        tally.clears += end == RunEnd::Clear;
        tally.deaths += end == RunEnd::Death;
        tally.timeOuts += end == RunEnd::TimeOut;
        tally.unfinished += end == RunEnd::Unfinished;
        tally.escapes += escaped;
        tally.insideWall += inside;
    }
    return tally;
}

}  // namespace deflect
