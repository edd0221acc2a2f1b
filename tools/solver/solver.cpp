#include "tools/solver/solver.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <unordered_set>

#include <fmt/format.h>

#include "app/solution_file.h"
#include "platform/automation/script.h"
#include "platform/engine/engine.h"
#include "platform/engine/world_snapshot.h"
#include "platform/headless/headless_runner.h"
#include "tools/launch_moment.h"
#include "tools/level_run.h"
#include "tools/solver/route_estimate.h"
#include "tools/solver/run_guess.h"
#include "tools/solver/run_state.h"
#include "tools/solver/view_check.h"

namespace deflect {
namespace {

double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A branch judged this many frames before its ball dies could still be saved by a drag.
constexpr long kFramesToSave = 6;
// A rollout ends once its guess has not risen for this many frames.
constexpr long kPatienceFrames = 20;
// A ball falls up to 2.5 times as fast as it rebounds; no route is travelled faster than that.
constexpr float kHopefulSpeedFactor = 2.5f;

// A moment on a branch's path: the world then, with the branch's first dragsIn drags in it.
struct Moment {
    std::shared_ptr<const WorldSnapshot> world;
    size_t dragsIn = 0;
};

struct Node {
    std::vector<Drag> drags;
    Moment base;
    long freeFrame = 0;  // the first frame the next press may fall on
    double score = 0;    // guessed time left at the clear
    uint64_t key = 0;    // where the ball is and what the run has used, coarsely
};

uint64_t KeyOf(const RunState& state) {
    const auto cell = [](float v) {
        return static_cast<uint64_t>(std::lround(v / 0.2f) + 32768) & 0xffff;
    };
    const double angle = std::atan2(state.velocity.y, state.velocity.x);
    const auto heading = static_cast<uint64_t>(std::lround((angle + M_PI) / (M_PI / 6))) % 12;
    uint64_t key = cell(state.position.x) | cell(state.position.y) << 16 | heading << 32 |
                   static_cast<uint64_t>(state.rebounds % 6) << 36;
    // Items and bumpers fold in by a multiplier, so different uses rarely share a key.
    key ^= (static_cast<uint64_t>(state.itemsTaken) * 0x9E3779B97F4A7C15ull) ^
           (static_cast<uint64_t>(state.bumpersUsed) * 0xC2B2AE3D27D4EB4Full);
    return key;
}

class Search {
public:
    Search(const std::string& sceneName, const SolverOptions& options)
        : options_(options),
          run_(sceneName, options.difficulty, options.seed, options.dataRoot) {}

    SolverReport Run();

private:
    void Settle();
    void Pass(int width);
    bool GoTo(const Node& node, long frame);
    void Expand(const Node& node, std::vector<Node>& children);
    void Branch(const Node& parent, long pressFrame, const Moment& at, Vec2 direction,
                std::vector<Node>& children);
    std::vector<Node> Select(std::vector<Node> children, int width) const;
    double Guess(const RunState& state) const;
    // A survival run has no clear item: it is done once it has lasted long enough.
    bool Surviving() const { return options_.surviveSeconds.has_value(); }
    bool Survived();
    // A clear's time left, or a survival run's score.
    std::string Outcome(const Solution& solution) const {
        return Surviving() ? fmt::format("score {:.2f}", solution.timeLeft)
                           : fmt::format("{:.2f} s left", solution.timeLeft);
    }
    void Found(std::vector<Drag> drags, const RunState& state, long frame);
    bool OutOfTime() const { return CpuSeconds() - started_ > options_.cpuSeconds || done_; }
    void Say(const std::string& line) const {
        if (options_.progress) options_.progress(line);
    }

    SolverOptions options_;
    LevelRun run_;
    std::optional<RunGuess> guess_;
    std::optional<RouteEstimate> hopeful_;  // at a speed no ball keeps: what a branch could reach
    std::optional<RunReader> reader_;
    std::optional<ViewCheck> view_;
    Node root_;
    std::vector<std::string> opening_;  // lines carried out before the root
    std::optional<double> launchedAt_;  // scaled time
    double started_ = CpuSeconds();
    bool done_ = false;
    SolverReport report_;
};

SolverReport Search::Run() {
    Settle();
    for (size_t pass = 0; pass < options_.beamWidths.size() && !OutOfTime(); ++pass) {
        const int width = options_.beamWidths[pass];
        Pass(width);
        Say(fmt::format("pass {} (beam {}): {:.1f} s CPU, {} drags tried, best {}", pass + 1, width,
                        CpuSeconds() - started_, report_.branches,
                        report_.best ? Outcome(*report_.best)
                                     : Surviving() ? "no run that lasts" : "no clear"));
    }
    report_.cpuSeconds = CpuSeconds() - started_;
    return std::move(report_);
}

// The search starts from the first moment after the launch that a snapshot can hold.
void Search::Settle() {
    LaunchMoment start = SettleAfterLaunch(run_);
    root_.base.world = std::make_shared<const WorldSnapshot>(std::move(start.world));
    opening_ = std::move(start.opening);
    launchedAt_ = start.launchedAt;
    LevelRun& run = run_;
    guess_.emplace(run, Surviving(), options_.travelEfficiency);
    if (const LevelMap* map = guess_->map()) {
        hopeful_.emplace(*map, guess_->reboundSpeed() * kHopefulSpeedFactor);
        reader_.emplace(run, map->items(), map->goal());
    } else {
        reader_.emplace(run, std::vector<GameObject*>{}, nullptr);
    }
    view_.emplace(run.engine());
    root_.freeFrame = run.NextFrame();
    root_.score = Guess(reader_->Read());
}

bool Search::Survived() {
    return Surviving() && run_.engine().time().time - *launchedAt_ >= *options_.surviveSeconds;
}

void Search::Pass(int width) {
    std::vector<Node> beam{root_};
    while (!beam.empty() && !OutOfTime()) {
        std::vector<Node> children;
        for (const Node& node : beam) {
            if (OutOfTime()) break;
            Expand(node, children);
        }
        beam = Select(std::move(children), width);
    }
}

// Puts the run at the start of frame on the node's path; false when the ball's run is over
// before.
bool Search::GoTo(const Node& node, long frame) {
    node.base.world->Restore(run_.engine());
    Script script;
    for (size_t i = node.base.dragsIn; i < node.drags.size(); ++i) {
        Script line = ParseScript(DragLine(node.drags[i]), "solver");
        script.lines.push_back(line.lines.front());
    }
    run_.Follow(std::move(script));
    while (run_.NextFrame() < frame) {
        run_.Step();
        const RunState state = reader_->Read();
        if (!state.alive || !state.inPlay) return false;
    }
    return true;
}

void Search::Expand(const Node& node, std::vector<Node>& children) {
    if (!GoTo(node, node.freeFrame)) return;
    for (long delay : options_.pressDelays) {
        const long press = node.freeFrame + delay;
        // The idle path up to the press, from the node's own moment each time.
        while (run_.NextFrame() < press) {
            run_.Step();
            const RunState state = reader_->Read();
            if (!state.alive || !state.inPlay || view_->OutOfView()) return;
        }
        Moment at{node.base.world, node.base.dragsIn};
        if (auto world = WorldSnapshot::Capture(run_.engine()))
            at = {std::make_shared<const WorldSnapshot>(std::move(*world)), node.drags.size()};
        const Vec2 incoming = reader_->Read().velocity;
        for (int k = 0; k < options_.directions && !OutOfTime(); ++k) {
            const double angle = 2 * M_PI * k / options_.directions;
            const Vec2 outgoing{static_cast<float>(std::cos(angle)),
                                static_cast<float>(std::sin(angle))};
            if (const auto drag = DragFor(incoming, outgoing, options_.smallestTurn))
                Branch(node, press, at, *drag, children);
        }
        // Back to the press frame's start for the next delay.
        Node idle = node;
        idle.base = at;
        if (!GoTo(idle, press)) return;
    }
}

void Search::Branch(const Node& parent, long pressFrame, const Moment& at, Vec2 direction,
                    std::vector<Node>& children) {
    ++report_.branches;
    Node child;
    child.drags = parent.drags;
    child.drags.push_back({pressFrame, direction});
    child.base = at;
    child.freeFrame = pressFrame + kDragFrames + 1;
    if (!GoTo(child, pressFrame)) return;
    double best = -1e18, hope = -1e18;
    long sinceBest = 0;
    std::vector<std::pair<long, double>> guesses;
    for (long frame = pressFrame; frame < child.freeFrame + options_.rolloutFrames; ++frame) {
        run_.Step();
        const RunState state = reader_->Read();
        if (state.cleared || (state.alive && Survived())) {
            // A replay runs one second past its last line; a clear after that is not seen.
            if (frame <= pressFrame + HeadlessRunner::kFramesPerSecond)
                Found(child.drags, state, frame);
            return;
        }
        if (!state.alive || !state.inPlay || view_->OutOfView()) break;
        if (frame == child.freeFrame) child.key = KeyOf(state);
        if (frame < child.freeFrame) continue;
        guesses.emplace_back(frame, Guess(state));
        if (hopeful_)
            hope =
                std::max(hope, state.timeLeft + hopeful_->Gain(state.position, state.itemsTaken));
        if (guesses.back().second > best) {
            best = guesses.back().second;
            sinceBest = 0;
        } else if (++sinceBest > kPatienceFrames) {
            break;
        }
    }
    if (guesses.empty()) return;
    // Only a guess that a later drag can still act on counts.
    const long lastUseful = std::max(guesses.back().first - kFramesToSave, child.freeFrame);
    child.score = -1e18;
    for (const auto& [frame, guess] : guesses)
        if (frame <= lastUseful) child.score = std::max(child.score, guess);
    // A branch that could not beat the best clear even at its most hopeful is not kept.
    if (report_.best && hopeful_ && hope <= report_.best->timeLeft) return;
    children.push_back(std::move(child));
}

std::vector<Node> Search::Select(std::vector<Node> children, int width) const {
    std::sort(children.begin(), children.end(),
              [](const Node& a, const Node& b) { return a.score > b.score; });
    std::vector<Node> kept;
    std::unordered_set<uint64_t> seen;
    for (Node& child : children) {
        if (static_cast<int>(kept.size()) >= width) break;
        if (seen.insert(child.key).second) kept.push_back(std::move(child));
    }
    return kept;
}

double Search::Guess(const RunState& state) const {
    return (*guess_)(state);
}

void Search::Found(std::vector<Drag> drags, const RunState& state, long frame) {
    Solution found{opening_, std::move(drags), state.timeLeft, frame};
    if (report_.best && !(found < *report_.best)) return;
    if (!report_.best) report_.firstClearSeconds = CpuSeconds() - started_;
    Say(fmt::format("{}: {}, {} drags, {:.1f} s CPU", Surviving() ? "survived" : "clear",
                    Outcome(found), found.drags.size(), CpuSeconds() - started_));
    report_.best = std::move(found);
    if (Surviving() || (options_.goodEnough && report_.best->timeLeft >= *options_.goodEnough))
        done_ = true;
}

}  // namespace

bool Solution::operator<(const Solution& other) const {
    if (timeLeft != other.timeLeft) return timeLeft > other.timeLeft;
    return drags.size() < other.drags.size();
}

SolverReport SolveLevel(const std::string& sceneName, const SolverOptions& options) {
    return Search(sceneName, options).Run();
}

std::string SolutionScript(const Solution& solution, int32_t difficulty, uint64_t seed,
                           const std::string& comment) {
    std::string text = SolutionHeader(difficulty, seed);
    if (!comment.empty()) text += "# " + comment + "\n";
    for (const std::string& line : solution.opening) text += line + "\n";
    for (const Drag& drag : solution.drags) text += DragLine(drag) + "\n";
    return text;
}

}  // namespace deflect
