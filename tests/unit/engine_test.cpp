/*
 * Runs the engine through small JSON scenes and watches it with a Probe component, which logs its
 * callbacks to one list and counts how often its timed sequence resumes. A test writes a scene,
 * starts it, runs frames or seconds, then compares the log or the count with what the time run
 * should give. The log is shared by the whole process, so it is cleared before each test and again
 * wherever counting should start afresh.
 */
#include <ostream>

#include <gtest/gtest.h>

#include "platform/engine/component_registry.h"
#include "tests/support/test_world.h"

namespace deflect {
namespace {
using nlohmann::json;

// One list for all probes of all engines: an entry tells which callback ran, not whose it was.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// Records the engine's calls, and runs one timed sequence of the kind a test picks.
class Probe final : public Component {
    DEFLECT_COMPONENT(Probe)
public:
    std::string wait = "none";  // none | scaled | real
    bool keep = false;
    int32_t resumed = 0;

    // These names are the keys ProbeScene writes into the component's JSON, so renaming one means
    // changing both.
    void VisitFields(FieldVisitor& visitor) override {
        visitor.Setting("wait", wait);
        visitor.Setting("keep", keep);
    }
    void OnCreate() override {
        Calls().push_back("create");
        if (keep) engine().KeepAcrossLoads(gameObject());
    }
    void OnFirstFrame() override {
        Calls().push_back("first");
        // With "none" the sequence must not start, since Waiting would find nothing to await and
        // loop without ever handing control back.
        if (wait != "none") StartSequence(Waiting());
    }
    void OnFixedStep() override { Calls().push_back("fixed"); }
    void OnFrame() override { Calls().push_back("frame"); }
    void OnAfterFrame() override { Calls().push_back("after"); }

    // Never finishes by itself, so it runs until the engine drops it. It reads wait anew each
    // round, and counts after the wait, so resumed is the number of waits completed.
    Sequence Waiting() {
        for (;;) {
            if (wait == "scaled") co_await WaitSeconds(0.5);
            if (wait == "real") co_await WaitRealtime(0.5);
            ++resumed;
        }
    }
};
// Registers the type during static initialization, before any test runs, so that scenes can name
// "Probe" as a component type.
[[maybe_unused]] const bool kProbeRegistered = ComponentRegistry::Register<Probe>();

json ProbeScene(const char* wait = "none", bool keep = false) {
    return {{"objects",
             {{{"name", "Probe"},
               {"components", {{{"type", "Probe"}, {"wait", wait}, {"keep", keep}}}}}}}};
}

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { Calls().clear(); }
    int Count(const std::string& call) const {
        return static_cast<int>(std::count(Calls().begin(), Calls().end(), call));
    }
    testing::TestWorld world;
};

TEST_F(EngineTest, RunsTheFrameInItsFixedOrder) {
    world.WriteScene("S", ProbeScene());
    world.Start("S");
    world.RunFrames(1, 0.03);  // 1/60 + 0.03 scaled seconds: enough for two fixed steps
    // The first four calls come from Start, whose 1/60 s frame is shorter than a 0.02 s fixed
    // step. The next frame brings the total to about 0.047 s, which covers two steps, and they run
    // ahead of that frame's own calls.
    const std::vector<std::string> expected = {"create", "first", "frame", "after",
                                               "fixed",  "fixed", "frame", "after"};
    EXPECT_EQ(Calls(), expected);
}

TEST_F(EngineTest, RunsFiftyFixedStepsPerScaledSecondAndNoneAtTimeScaleZero) {
    world.WriteScene("S", ProbeScene());
    world.Start("S");
    Calls().clear();
    world.RunSeconds(2);
    // Two seconds at 50 steps each; at half time scale the same two seconds hold one scaled second
    // and so 50 steps.
    EXPECT_EQ(Count("fixed"), 100);
    world.engine().time().timeScale = 0.5f;
    Calls().clear();
    world.RunSeconds(2);
    EXPECT_EQ(Count("fixed"), 50);
    world.engine().time().timeScale = 0;
    Calls().clear();
    world.RunSeconds(2);
    EXPECT_EQ(Count("fixed"), 0);
    // Frames follow real time, 60 a second, even while scaled time stands still.
    EXPECT_EQ(Count("frame"), 120);
}

// Each wait lasts 0.5 s on its own clock. Two real seconds at scale 0.5 are one scaled second,
// hence 2 resumptions; a real wait gives 4 at any scale.
struct WaitCase {
    const char* wait;
    float timeScale;
    int resumedAfterTwoRealSeconds;
    friend void PrintTo(const WaitCase& c, std::ostream* out) {
        *out << c.wait << " at time scale " << c.timeScale;
    }
};

class SequenceWaitTest : public EngineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(SequenceWaitTest, ScaledWaitsStretchAndRealWaitsDoNot) {
    const WaitCase& c = GetParam();
    world.WriteScene("S", ProbeScene(c.wait));
    world.engine().time().timeScale = c.timeScale;
    world.Start("S");
    world.RunSeconds(2);
    EXPECT_EQ(world.Get<Probe>("Probe").resumed, c.resumedAfterTwoRealSeconds);
}

INSTANTIATE_TEST_SUITE_P(Cases, SequenceWaitTest,
                         ::testing::Values(WaitCase{"scaled", 1, 4}, WaitCase{"scaled", 0.5f, 2},
                                           WaitCase{"scaled", 0, 0}, WaitCase{"real", 1, 4},
                                           WaitCase{"real", 0, 4}));

// A wait begun between frames, as a test or a service answer may begin one, is timed on its own
// engine's clock, whatever another engine of the same process has run meanwhile.
TEST_F(EngineTest, EachEngineTimesItsSequencesOnItsOwnClock) {
    world.WriteScene("S", ProbeScene());
    world.Start("S");
    world.RunSeconds(3);
    // Started last, so its clock, one frame old, is the latest to have run in this process. Timed
    // on that clock, the wait below would be due at about 0.52 s, long past for the first engine
    // at 3 s, and would resume too early.
    testing::TestWorld other;
    other.WriteScene("S", ProbeScene());
    other.Start("S");
    Probe& probe = world.Get<Probe>("Probe");
    probe.wait = "real";
    // Started by hand between frames, as OnFirstFrame started nothing for this probe.
    probe.StartSequence(probe.Waiting());
    world.RunSeconds(0.25);
    EXPECT_EQ(probe.resumed, 0);
    world.RunSeconds(0.5);
    EXPECT_EQ(probe.resumed, 1);
}

TEST_F(EngineTest, SequencesEndWithTheirHost) {
    world.WriteScene("S", ProbeScene("real"));
    world.Start("S");
    Probe& probe = world.Get<Probe>("Probe");
    world.RunSeconds(1);
    const int before = probe.resumed;
    world.Object("Probe").SetActive(false);
    world.RunSeconds(1);
    world.Object("Probe").SetActive(true);
    world.RunSeconds(1);
    // The count has not moved even after a second of being active again: deactivating ended the
    // sequence instead of pausing it, and OnFirstFrame did not run again to start another.
    EXPECT_EQ(probe.resumed, before);
    world.engine().Destroy(world.Object("Probe"));
    world.RunSeconds(1);
    EXPECT_TRUE(world.engine().Objects().empty());
}

TEST_F(EngineTest, ABackgroundLoadWaitsUntilItsActivationIsAllowed) {
    world.WriteScene("A", ProbeScene());
    world.WriteScene("B", {{"objects", {{{"name", "InB"}}}}});
    world.Start("A");
    auto load = world.engine().LoadSceneInBackground("B");
    // Has to be cleared before the next frame runs, or the load could activate first. Progress
    // then stops at 0.9 and the old scene stays active.
    load->allowSceneActivation = false;
    world.RunFrames(10);
    EXPECT_FLOAT_EQ(load->progress, 0.9f);
    EXPECT_FALSE(load->isDone);
    EXPECT_EQ(world.engine().ActiveScene().name, "A");
    load->allowSceneActivation = true;
    world.RunFrames(1);
    EXPECT_TRUE(load->isDone);
    EXPECT_EQ(world.engine().ActiveScene().name, "B");
    EXPECT_EQ(world.engine().Find("Probe"), nullptr);
    EXPECT_NE(world.engine().Find("InB"), nullptr);
}

// An ad over the game: the game stands still under it, the panel alone runs, and afterwards the
// game goes on from exactly where it stood.
TEST_F(EngineTest, AFullScreenPanelSuspendsTheGameUntilItIsTakenAway) {
    world.WriteScene(
        "S", {{"objects",
               {{{"name", "Probe"}, {"components", {{{"type", "Probe"}, {"wait", "real"}}}}},
                {{"name", "Panel"},
                 {"children",
                  {{{"name", "Inside"},
                    {"components", {{{"type", "Probe"}, {"wait", "scaled"}}}}}}}}}}});
    world.Start("S");
    Engine& engine = world.engine();
    world.RunSeconds(1);
    Probe& game = world.Get<Probe>("Probe");
    const int resumed = game.resumed;
    const double scaled = engine.time().time;
    const double gameReal = engine.time().gameRealtime;
    world.WriteScene("T", {{"objects", json::array()}});
    // Only queued here: the scene changes in a later frame, so the request is still pending when
    // the panel covers the game.
    engine.LoadScene("T");  // asked for just before the panel came up

    engine.Cover(world.Object("Panel"));
    Calls().clear();
    world.RunSeconds(3);
    EXPECT_EQ(Count("fixed"), 0);
    // 3 s at 60 frames, counted once for the probe inside the panel; the game's probe would double
    // it to 360.
    EXPECT_EQ(Count("frame"), 180) << "the panel's own object only";
    // The game's probe waits in real time, yet it stops too, because gameRealtime stands still
    // under the panel.
    EXPECT_EQ(game.resumed, resumed);
    EXPECT_EQ(engine.time().time, scaled);
    EXPECT_EQ(engine.time().gameRealtime, gameReal);
    EXPECT_NEAR(engine.time().realtimeSinceStartup, 4 + 1.0 / 60, 1e-9) << "the wall clock runs";
    EXPECT_EQ(engine.ActiveScene().name, "S") << "the load waits";

    engine.Uncover(world.Object("Panel"));
    world.RunFrames(1);
    EXPECT_EQ(engine.ActiveScene().name, "T");
}

TEST_F(EngineTest, KeptObjectsAndTheirSequencesSurviveSceneLoads) {
    world.WriteScene("A", ProbeScene("real", true));
    world.WriteScene("B", {{"objects", {{{"name", "InB"}}}}});
    world.Start("A");
    world.engine().LoadScene("B");
    world.RunSeconds(2);
    ASSERT_NE(world.engine().Find("Probe"), nullptr);
    // Four waits of 0.5 s fill the two seconds, so the load neither cut the sequence short nor
    // restarted it, and "create" was logged once.
    EXPECT_EQ(world.Get<Probe>("Probe").resumed, 4);
    EXPECT_EQ(Count("create"), 1);
}

TEST_F(EngineTest, FindsActiveObjectsByNameAndPath) {
    world.WriteScene("S", {{"objects",
                            {{{"name", "Panel"}, {"children", {{{"name", "Button"}}}}},
                             {{"name", "Hidden"}, {"active", false}}}}});
    world.Start("S");
    EXPECT_NE(world.engine().Find("Panel/Button"), nullptr);
    EXPECT_NE(world.engine().Find("Button"), nullptr);
    EXPECT_EQ(world.engine().Find("Hidden"), nullptr);
    EXPECT_EQ(world.engine().Find("Panel/Nothing"), nullptr);
}

}  // namespace
}  // namespace deflect
