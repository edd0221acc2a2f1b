/*
 * Checks how many frames a headless run lasts and how time passes in it. FrameCount turns a length
 * in seconds or a script into a number of frames. Run steps the engine up to the number it is
 * given, stops early if the game quits, and returns the frames run.
 */
#include "platform/headless/headless_runner.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/automation/script.h"
#include "tests/support/test_world.h"

namespace deflect {
namespace {

struct CountCase {
    std::optional<double> seconds;
    std::optional<std::string> script;
    long frames;
};

class FrameCountTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(FrameCountTest, FollowsSecondsThenScriptThenOneFrame) {
    const CountCase& c = GetParam();
    std::optional<Script> script;
    if (c.script) script = ParseScript(*c.script, "s.txt");
    // A null pointer stands for no script; otherwise it points into the local optional, which
    // outlives the call.
    EXPECT_EQ(HeadlessRunner::FrameCount(c.seconds, script ? &*script : nullptr), c.frames);
}

// Seconds win over a script: 1.0 gives 60 frames although the script acts at 5. 0.001 s is 0.06 of
// a frame and still gives 1. A script alone runs one second past its last command: (2.5 + 1) * 60
// = 210.
INSTANTIATE_TEST_SUITE_P(Runs, FrameCountTest,
                         ::testing::Values(CountCase{3.0, std::nullopt, 180},
                                           CountCase{0.1, std::nullopt, 6},
                                           CountCase{0.001, std::nullopt, 1},
                                           CountCase{1.0, "at 5 back", 60},
                                           CountCase{std::nullopt, "at 2.5 back", 210},
                                           CountCase{std::nullopt, "# nothing to do", 1},
                                           CountCase{std::nullopt, std::nullopt, 1}));

class QuitAtFrame final : public Component {
    DEFLECT_COMPONENT(QuitAtFrame)
public:
    long frame = 0;
    void OnFrame() override {
        // frameCount does not yet include the frame in progress, so with frame = 10 this quits
        // when it reads 9, and Run returns 10.
        if (engine().time().frameCount + 1 == frame) engine().app().Quit();
    }
};

TEST(HeadlessRunnerTest, StopsWhenTheGameQuits) {
    testing::TestWorld world;
    auto quit = std::make_unique<QuitAtFrame>();
    quit->frame = 10;
    world.engine().CreateObject("Quit").AddComponent(std::move(quit));
    HeadlessRunner runner(world.engine(), nullptr);
    EXPECT_EQ(runner.Run(600), 10);
    EXPECT_EQ(world.engine().time().frameCount, 10);
}

TEST(HeadlessRunnerTest, EachFrameIsOneSixtiethOfASecond) {
    testing::TestWorld world;
    HeadlessRunner runner(world.engine(), nullptr);
    runner.Run(180);
    EXPECT_DOUBLE_EQ(world.engine().time().unscaledDeltaTime, 1.0 / 60);
    EXPECT_NEAR(world.engine().time().realtimeSinceStartup, 3.0, 1e-9);
}

}  // namespace
}  // namespace deflect
