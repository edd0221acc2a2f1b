#include "tools/human/human_player.h"

#include <cmath>
#include <deque>
#include <memory>
#include <random>

#include <fmt/format.h>

#include "app/solution_file.h"
#include "game/ball/player.h"
#include "game/rules/grade_criteria.h"
#include "platform/automation/script.h"
#include "platform/engine/engine.h"
#include "platform/engine/world_snapshot.h"
#include "platform/headless/headless_runner.h"
#include "tools/launch_moment.h"
#include "tools/level_run.h"
#include "tools/solver/run_guess.h"
#include "tools/solver/run_state.h"

namespace deflect {
namespace {

constexpr long kFramesPerSecond = HeadlessRunner::kFramesPerSecond;
constexpr const char* kSurvivalScene = "SurvivalMode_0";
// The longest run it plays, in real frames: far past any level's clock.
constexpr long kMostFrames = 20 * 60 * kFramesPerSecond;
// The share of the rebound speed a ball keeps along a route, as the solver reckons it.
constexpr float kTravelEfficiency = 0.7f;
// A foreseen clear is worth its time left, and this much more than a guess of as much: it is
// sure.
constexpr double kSureClearSeconds = 1;
// A drag after which the ball dies before another press could save it is worth this, plus the
// frames it lives: later is better.
constexpr double kDoomed = -1e6;
// A drag after which the ball dies within the look-ahead is worth this many seconds less: a
// player keeps the ball out of trouble rather than count on the next press.
constexpr double kPerilSeconds = 2;
// Holding off is weighed against a drag this much later (real seconds).
constexpr double kLaterSeconds = 0.25;
// A drag must beat holding off by this many seconds to be worth the press.
constexpr double kHoldOffSeconds = 0.25;

long Frames(double seconds) {
    return std::lround(seconds * kFramesPerSecond);
}

Vec2 Turned(Vec2 v, double degrees) {
    const double r = degrees / kDegreesPerRadian, c = std::cos(r), s = std::sin(r);
    return {static_cast<float>(c * v.x - s * v.y), static_cast<float>(s * v.x + c * v.y)};
}

// A moment it saw: the world as it stood before that frame ran.
struct Seen {
    long frame = 0;
    std::shared_ptr<const WorldSnapshot> world;
};

class Human {
public:
    Human(const HumanTry& attempt, const HumanOptions& options)
        : attempt_(attempt),
          options_(options),
          run_(attempt.scene, attempt.difficulty, attempt.seed, attempt.dataRoot),
          hand_(attempt.seed * 0x9E3779B97F4A7C15ull + 1),
          survival_(attempt.scene == kSurvivalScene),
          reactionFrames_(Frames(options.reactionSeconds)),
          noiseFrames_(Frames(options.timingNoiseSeconds)),
          gapFrames_(std::max(Frames(options.pressGapSeconds), kDragFrames + 1)),
          rethinkFrames_(std::max(Frames(options.rethinkSeconds), 1L)) {}

    HumanRun Play();

private:
    void Launch();
    std::optional<HumanOutcome> Ended(const RunState& state);
    void Remember();
    std::optional<Drag> Think(long now);
    std::optional<WorldSnapshot> Picture(long press);
    std::optional<WorldSnapshot> PlayOn(long until);
    struct Choice {
        std::optional<Drag> drag;
        double worth;
    };
    Choice BestDrag(const WorldSnapshot& picture, long press);
    double Foresee(const WorldSnapshot& picture, const std::optional<Drag>& drag, long press);
    Drag Hand(const Drag& aim, long now);
    void Follow(const std::vector<Drag>& drags, long from);
    void Aim(const RunState& state);
    double Worth(RunState state) const;
    bool InPlay();

    const HumanTry& attempt_;
    HumanOptions options_;
    LevelRun run_;
    std::mt19937_64 hand_;
    bool survival_;
    long reactionFrames_, noiseFrames_, gapFrames_, rethinkFrames_;
    long lookAheadFrames_ = 0;  // real frames: the game's seconds at its time scale
    std::optional<RunGuess> guess_;
    std::optional<RunReader> reader_;
    double launchedAt_ = 0;  // scaled time
    std::deque<Seen> seen_;
    std::vector<Drag> meant_;  // as it aimed them
    // The time item it goes for, since when (game time), and the ones it has left out.
    std::optional<size_t> target_;
    double targetSince_ = 0;
    uint32_t leftOut_ = 0;
    HumanRun result_;
};

HumanRun Human::Play() {
    Launch();
    long nextThought = 0;
    for (;;) {
        const RunState state = reader_->Read();
        if (const std::optional<HumanOutcome> outcome = Ended(state)) {
            result_.outcome = *outcome;
            result_.timeLeft = state.timeLeft;
            break;
        }
        Aim(state);
        Remember();
        const long now = run_.NextFrame();
        const long lastPress = result_.drags.empty() ? -gapFrames_ : result_.drags.back().frame;
        // The press it would plan now falls as far ahead as its timing errs: an early hand
        // still presses after the thought.
        if (now >= nextThought && now + noiseFrames_ >= lastPress + gapFrames_ && !seen_.empty() &&
            seen_.back().frame == now) {
            nextThought = now + rethinkFrames_;
            if (const std::optional<Drag> aim = Think(now)) {
                meant_.push_back(*aim);
                result_.drags.push_back(Hand(*aim, now));
                Follow(result_.drags, now);
            }
        }
        run_.Step();
    }
    result_.lastFrame = run_.NextFrame() - 1;
    result_.secondsInPlay = run_.engine().time().time - launchedAt_;
    if (result_.outcome == HumanOutcome::Cleared)
        result_.grade = GradeOfScene(result_.timeLeft, attempt_.scene, GradeCriteriaTable());
    return result_;
}

// Up to the first moment after the launch that it can think from, pressing the how-to-play
// panel's OK where the level opens with it.
void Human::Launch() {
    LaunchMoment start = SettleAfterLaunch(run_);
    result_.opening = std::move(start.opening);
    launchedAt_ = start.launchedAt;
    lookAheadFrames_ = std::max(
        Frames(options_.lookAheadSeconds / std::max(run_.engine().time().timeScale, 0.01f)), 1L);
    guess_.emplace(run_, survival_, kTravelEfficiency);
    if (const LevelMap* map = guess_->map())
        reader_.emplace(run_, map->items(), map->goal());
    else
        reader_.emplace(run_, std::vector<GameObject*>{}, nullptr);
}

bool Human::InPlay() {
    const Player* ball = run_.ball();
    return ball && ball->isGravityExistent && ball->isPlayerAlive;
}

std::optional<HumanOutcome> Human::Ended(const RunState& state) {
    if (state.cleared) return HumanOutcome::Cleared;
    if (!state.alive)
        return !survival_ && state.timeLeft <= 0 ? HumanOutcome::OutOfTime : HumanOutcome::Died;
    if (survival_ && run_.engine().time().time - launchedAt_ >= attempt_.surviveSeconds)
        return HumanOutcome::Survived;
    if (run_.NextFrame() > kMostFrames) return HumanOutcome::OutOfTime;
    return std::nullopt;
}

// Follows the way the guess takes; an item it has gone for longer than its patience is left out.
void Human::Aim(const RunState& state) {
    RunState seen = state;
    seen.itemsTaken |= leftOut_;
    const std::optional<size_t> next = guess_->NextItem(seen);
    const double now = run_.engine().time().time;
    if (next != target_) {
        target_ = next;
        targetSince_ = now;
    } else if (next && *next < 32 && now - targetSince_ > options_.patienceSeconds) {
        leftOut_ |= 1u << *next;
        target_.reset();
    }
}

double Human::Worth(RunState state) const {
    state.itemsTaken |= leftOut_;
    return (*guess_)(state);
}

// Keeps what it saw as far back as its reaction reaches, and no further.
void Human::Remember() {
    if (std::optional<WorldSnapshot> world = WorldSnapshot::Capture(run_.engine()))
        seen_.push_back(
            {run_.NextFrame(), std::make_shared<const WorldSnapshot>(std::move(*world))});
    const long horizon = run_.NextFrame() - reactionFrames_;
    while (seen_.size() > 1 && seen_[1].frame <= horizon) seen_.pop_front();
}

// Chooses the drag to press at now + the timing error's reach, or none. The world is put back
// as it is now when it is done.
std::optional<Drag> Human::Think(long now) {
    const Seen present = seen_.back();
    const long press = now + noiseFrames_;
    std::optional<Drag> choice;
    if (const std::optional<WorldSnapshot> picture = Picture(press)) {
        const Choice pressed = BestDrag(*picture, press);
        // Holding off is worth what the ball does untouched, or a drag a moment later.
        double hold = Foresee(*picture, std::nullopt, press);
        const long later = press + Frames(kLaterSeconds);
        picture->Restore(run_.engine());
        Follow({}, press);
        if (const std::optional<WorldSnapshot> then = PlayOn(later))
            hold = std::max(hold, BestDrag(*then, later).worth);
        if (pressed.drag && pressed.worth > hold + kHoldOffSeconds) choice = pressed.drag;
    }
    present.world->Restore(run_.engine());
    Follow(result_.drags, now);
    return choice;
}

// Its picture of the moment of the press: what it saw, as late as its reaction lets it, played
// on with the drags it meant and has not yet seen made. Empty when it has not seen enough yet,
// or when in its picture the run is over by then.
std::optional<WorldSnapshot> Human::Picture(long press) {
    const Seen& basis = seen_.front();
    if (basis.frame > press - noiseFrames_ - reactionFrames_) return std::nullopt;
    basis.world->Restore(run_.engine());
    std::vector<Drag> unseen;
    for (size_t i = 0; i < meant_.size(); ++i)
        if (result_.drags[i].frame >= basis.frame)
            unseen.push_back({std::max(meant_[i].frame, basis.frame), meant_[i].direction});
    Follow(unseen, basis.frame);
    return PlayOn(press);
}

// The run played on up to the frame given, and captured there; empty when it is over first.
std::optional<WorldSnapshot> Human::PlayOn(long until) {
    while (InPlay() && run_.NextFrame() < until) run_.Step();
    if (!InPlay()) return std::nullopt;
    return WorldSnapshot::Capture(run_.engine());
}

// The drag worth most pressed at press from the picture.
Human::Choice Human::BestDrag(const WorldSnapshot& picture, long press) {
    picture.Restore(run_.engine());
    const Vec2 incoming = reader_->Read().velocity;
    Choice best{std::nullopt, kDoomed * 2};
    for (int k = 0; k < options_.directions; ++k) {
        const double angle = 2 * M_PI * k / options_.directions;
        const Vec2 direction{static_cast<float>(std::cos(angle)),
                             static_cast<float>(std::sin(angle))};
        // A plate laid behind the ball is never met.
        if (direction.x * incoming.x + direction.y * incoming.y <= 0) continue;
        // It knows its hand errs: the drag is judged turned by the angle error either way as
        // well, and one that could end the run is kept off.
        double worth = 0;
        for (const double off : {-1.0, 0.0, 1.0}) {
            const Drag turned{press, Turned(direction, off * options_.angleNoiseDegrees)};
            worth += Foresee(picture, turned, press) / 3;
        }
        if (worth > best.worth) best = {Drag{press, direction}, worth};
    }
    return best;
}

// What the run is worth, as it foresees it, with the drag pressed (or none) and the ball flown
// on for the look-ahead.
double Human::Foresee(const WorldSnapshot& picture, const std::optional<Drag>& drag, long press) {
    picture.Restore(run_.engine());
    Follow(drag ? std::vector<Drag>{*drag} : std::vector<Drag>{}, press);
    const long judged = press + kDragFrames + 1;
    const long end = press + lookAheadFrames_;
    // Another press could come this soon at the earliest.
    const long saved = press + gapFrames_ + noiseFrames_ + kDragFrames;
    std::vector<std::pair<long, double>> guesses;
    long died = 0;
    for (long frame = press; frame < end && !died; ++frame) {
        run_.Step();
        const RunState state = reader_->Read();
        if (state.cleared) return state.timeLeft + kSureClearSeconds;
        if (!state.alive || !state.inPlay) {
            died = frame;
        } else if (frame >= judged) {
            guesses.emplace_back(frame, Worth(state));
        }
    }
    if (died && died < saved) return kDoomed + static_cast<double>(died - press);
    // Where the ball stands as far ahead as it foresees, or, where it dies, as late as a later
    // press can still act on.
    const long lastUseful = died ? died - (saved - press) : end;
    double worth = kDoomed + static_cast<double>(died - press);
    for (const auto& [frame, guess] : guesses)
        if (frame <= lastUseful) worth = guess;
    return died ? worth - kPerilSeconds : worth;
}

// The press as the hand makes it: early or late by up to the timing error, never closer to the
// last press than the floor, and turned off its aim by up to the angle error.
Drag Human::Hand(const Drag& aim, long now) {
    std::uniform_int_distribution<long> timing(-noiseFrames_, noiseFrames_);
    std::uniform_real_distribution<double> turn(-options_.angleNoiseDegrees,
                                                options_.angleNoiseDegrees);
    long frame = aim.frame + timing(hand_);
    if (!result_.drags.empty()) frame = std::max(frame, result_.drags.back().frame + gapFrames_);
    return {std::max(frame, now), Turned(aim.direction, turn(hand_))};
}

// The drags pressed on the frame given or later, as the run's script from here.
void Human::Follow(const std::vector<Drag>& drags, long from) {
    Script script{"human", {}};
    for (const Drag& drag : drags)
        if (drag.frame >= from)
            script.lines.push_back(ParseScript(DragLine(drag), "human").lines.front());
    run_.Follow(std::move(script));
}

}  // namespace

HumanRun PlayHuman(const HumanTry& attempt, const HumanOptions& options) {
    return Human(attempt, options).Play();
}

const char* OutcomeName(HumanOutcome outcome) {
    switch (outcome) {
        case HumanOutcome::Cleared:
            return "cleared";
        case HumanOutcome::Died:
            return "died";
        case HumanOutcome::OutOfTime:
            return "out of time";
        case HumanOutcome::Survived:
            return "survived";
    }
    return "";
}

std::string HumanRun::Summary() const {
    switch (outcome) {
        case HumanOutcome::Cleared:
            return fmt::format("cleared, grade {}, {:.2f} s left, {} drags", grade, timeLeft,
                               drags.size());
        case HumanOutcome::Survived:
            return fmt::format("survived {:.0f} s, score {:.0f}, {} drags", secondsInPlay, timeLeft,
                               drags.size());
        case HumanOutcome::Died:
        case HumanOutcome::OutOfTime:
            break;
    }
    return fmt::format("{} after {:.2f} s in play, {} drags", OutcomeName(outcome), secondsInPlay,
                       drags.size());
}

std::string HumanRun::Script(const HumanTry& attempt) const {
    std::string text = SolutionHeader(attempt.difficulty, attempt.seed);
    text += "# played by deflect-human: " + Summary() + "\n";
    for (const std::string& line : opening) text += line + "\n";
    for (const Drag& drag : drags) text += DragLine(drag) + "\n";
    // A replay runs one second past its last line; this one, which changes nothing, keeps it
    // going to the run's end.
    text += fmt::format("at {} clock +0s\n", LineTime(lastFrame));
    return text;
}

}  // namespace deflect
