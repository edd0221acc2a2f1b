/*
 * Runs small input scripts against a real engine without a window and checks in which frame each
 * line takes effect. The fixture parses the text, puts a runner in script_ and lets the headless
 * runner drive the frames. What arrives is observed through a pointer listener, small test
 * components, an ad hook, the clock or a dump file. Lines that cannot be carried out must end in a
 * ScriptError that starts with the script's name and line number.
 */
#include "platform/automation/script_runner.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/clickable.h"
#include "platform/headless/headless_runner.h"
#include "tests/support/test_world.h"

namespace deflect {
namespace {
using nlohmann::json;

// Counts its clicks and lets a test switch off its interactable state, the two things a script's
// click line depends on here.
class ScriptButton final : public Component, public Clickable {
    DEFLECT_COMPONENT(ScriptButton)
public:
    bool interactable = true;
    int clicks = 0;
    bool Interactable() const override { return interactable; }
    void Click() override { ++clicks; }
};

class BackWatch final : public Component {
    DEFLECT_COMPONENT(BackWatch)
public:
    // Set this before the first frame with the back key held, because OnFrame writes through it;
    // the vector stays the test's own.
    std::vector<long>* held = nullptr;
    void OnFrame() override {
        if (engine().input().BackKeyHeld()) held->push_back(engine().time().frameCount);
    }
};

struct Seen {
    long frame;
    PointerEventType type;
    Vec2 position;
    // Lets whole vectors of events be compared, so order, frame and position are all checked at
    // once.
    friend bool operator==(const Seen&, const Seen&) = default;
};

class ScriptRunnerTest : public ::testing::Test {
protected:
    // Runs the script for the frames a headless run would give it.
    void Run(const std::string& text) {
        script_.emplace(world.engine(), ParseScript(text, "s.txt"));
        // The runner gets a pointer into script_, so script_ must not be replaced until the run is
        // over.
        HeadlessRunner runner(world.engine(), &*script_);
        // No frame count is given, so the length follows from the script.
        runner.Run(HeadlessRunner::FrameCount(std::nullopt, &script_->script()));
    }
    std::string RunError(const std::string& text) {
        try {
            Run(text);
        } catch (const ScriptError& error) {
            return error.what();
        }
        // Returned when nothing was thrown, so the caller's comparison fails with a readable text.
        return "no error";
    }
    ScriptButton& AddButton(const std::string& name) {
        GameObject& object = world.engine().CreateObject(name);
        // The cast holds because the component added is the ScriptButton made in the same
        // expression.
        return static_cast<ScriptButton&>(object.AddComponent(std::make_unique<ScriptButton>()));
    }
    // Call this before Run, since events that arrive earlier are not recorded.
    void RecordPointer() {
        world.engine().input().AddListener([this](const PointerEvent& event) {
            seen.push_back({world.engine().time().frameCount, event.type, event.position});
        });
    }

    testing::TestWorld world;
    // Declared after world, so it is destroyed before the engine it was built with.
    std::optional<ScriptRunner> script_;
    std::vector<Seen> seen;
};

TEST_F(ScriptRunnerTest, InputArrivesInTheFrameOfItsTime) {
    RecordPointer();
    // The release line has no position of its own and is expected to repeat the last one, 30 40.
    Run("at 0.5 press 10 20\nat 0.5 move 30 40\nat 1.0 release");
    // frameCount counts finished frames: frame 30 runs at real time 0.5.
    const std::vector<Seen> expected = {{29, PointerEventType::Press, {10, 20}},
                                        {29, PointerEventType::Move, {30, 40}},
                                        {59, PointerEventType::Release, {30, 40}}};
    EXPECT_EQ(seen, expected);
}

TEST_F(ScriptRunnerTest, DragTakesThreeConsecutiveFramesAndKeepsOrder) {
    RecordPointer();
    // At 60 frames a second, 1.02 falls between frames 61 and 62, so the press is due in frame 62.
    // That is also the drag's third frame, and the drag's release must still come first.
    Run("at 1 drag 640 360 600 200\nat 1.02 press 5 5");
    const std::vector<Seen> expected = {{59, PointerEventType::Press, {640, 360}},
                                        {60, PointerEventType::Move, {600, 200}},
                                        {61, PointerEventType::Release, {600, 200}},
                                        {61, PointerEventType::Press, {5, 5}}};
    EXPECT_EQ(seen, expected);
}

TEST_F(ScriptRunnerTest, BackIsHeldForOneFrame) {
    std::vector<long> held;
    auto watch = std::make_unique<BackWatch>();
    watch->held = &held;
    world.engine().CreateObject("Watch").AddComponent(std::move(watch));
    Run("at 0.5 back");
    EXPECT_EQ(held, std::vector<long>{29});
}

TEST_F(ScriptRunnerTest, ClickPressesTheActiveInteractableButton) {
    ScriptButton& button = AddButton("BtRetry");
    Run("at 0.1 click BtRetry\nat 0.2 click BtRetry");
    EXPECT_EQ(button.clicks, 2);
}

TEST_F(ScriptRunnerTest, ClickFailsWithoutAnActiveInteractableButton) {
    AddButton("BtLocked").interactable = false;
    AddButton("BtHidden");
    world.engine().Find("BtHidden")->SetActive(false);
    world.engine().CreateObject("NoButton");
    for (const std::string name : {"BtLocked", "BtHidden", "NoButton", "Missing"})
        EXPECT_EQ(RunError("# click\nat 0.1 click " + name),
                  "s.txt:2: no active interactable button " + name);
}

TEST_F(ScriptRunnerTest, AdLinesGoToTheHook) {
    EXPECT_EQ(RunError("at 0.1 ad reward"), "s.txt:1: no emulated ad on screen");
    std::vector<std::string> outcomes;
    script_.emplace(world.engine(), ParseScript("at 0 ad close\nat 0 ad fail-load", "s.txt"));
    // Set after emplace, which makes a new runner without a hook. Returning false reports that the
    // outcome could not be applied.
    script_->adHook = [&outcomes](std::string_view outcome) {
        outcomes.emplace_back(outcome);
        return outcome == "close";
    };
    // Both lines are due at time 0: "close" is accepted, then "fail-load" is refused and raises
    // the error.
    EXPECT_THROW(script_->BeforeFrame(0), ScriptError);
    EXPECT_EQ(outcomes, (std::vector<std::string>{"close", "fail-load"}));
}

TEST_F(ScriptRunnerTest, ClockLinesMoveTheLocalClock) {
    const auto start = *LocalClock::ParseIso("2026-01-01T10:00:00");
    world.engine().clock().Fix(start, 0);
    Run("at 1 clock +3h\nat 1 clock -30m\nat 1 clock +5s");
    // 10:00:00 plus 3 h, minus 30 min, plus 5 s is 12:30:05; the other two seconds are the run's
    // own time.
    EXPECT_EQ(LocalClock::FormatIso(world.engine().Now()), "2026-01-01T12:30:07");
}

TEST_F(ScriptRunnerTest, DumpIsWrittenAtTheEndOfItsFrame) {
    const std::filesystem::path file = world.Root() / "mid.json";
    Run("at 0.5 dump " + file.string() + "\nat 1 back");
    std::ifstream in(file);
    ASSERT_TRUE(in) << file;
    const json dump = json::parse(in);
    // Input in this same frame sees a count of 29; the dump shows 30 because it is written once
    // the frame has been counted.
    EXPECT_EQ(dump["frame"], 30);
    EXPECT_DOUBLE_EQ(dump["realTime"].get<double>(), 0.5);
}

TEST_F(ScriptRunnerTest, UnwritableDumpNamesTheLine) {
    EXPECT_EQ(RunError("at 0 dump /nonexistent/dir/d.json"),
              "s.txt:1: cannot write the dump /nonexistent/dir/d.json");
}

}  // namespace
}  // namespace deflect
