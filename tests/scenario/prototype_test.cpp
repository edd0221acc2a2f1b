/*
 * Runs the binary headless on a small scene and compares its dump and trace with exact
 * expectations: the frame on which the ball is launched, its velocity shortly after, and the
 * number of music objects. A table of broken scenes and scripts then checks that each ends with
 * status 2 and a single line naming the culprit. The last test stores a setting through the
 * command line and reads it back both from the game's dump and from the command. Each test works
 * in its own scratch folder, and whatever the game should find in its settings has to be stored
 * there before it starts.
 */
#include <cmath>
#include <fstream>
#include <sstream>

#include <ostream>

#include <gtest/gtest.h>

#include "tests/support/dump_reading.h"
#include "tests/support/run_deflect.h"

namespace deflect::testing {
namespace {
using nlohmann::json;

// At Hard the level runs at time scale 1, so each scaled wait takes whole 1/60 s frames.
void StoreHard(const ScratchDir& dir) {
    // Must run before the game and on the same data folder. A failing ASSERT returns only from
    // this helper, so the calling test goes on regardless.
    ASSERT_EQ(RunDeflect({"settings", "set", "Difficulty", "int", "1", "--data",
                          (dir / "data").string()})
                  .exitCode,
              0);
}

TEST(Prototype, LaunchesTheBallAfterTheLaunchSequenceAndClosesTheHole) {
    ScratchDir dir;
    StoreHard(dir);
    const RunResult run =
        RunDeflect({"--headless", "--scene", "Prototype1", "--seconds", "3", "--data",
                    (dir / "data").string(), "--dump", (dir / "d.json").string(), "--trace",
                    (dir / "t.jsonl").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json dump = dir.ReadJson("d.json");
    EXPECT_EQ(dump["scene"], "Prototype1");
    EXPECT_NEAR(dump["realTime"].get<double>(), 3.0, 1e-6);

    const json& ball = DumpedFields(dump, "Player", "Player");
    EXPECT_EQ(ball["isGravityExistent"], true);
    EXPECT_EQ(ball["isPlayerAlive"], true);
    EXPECT_EQ(DumpedFields(dump, "Player", "Sprite")["color"][3], 1.0);
    // A scale of zero on every axis is how the closed hole appears in the dump.
    EXPECT_EQ(DumpedObject(dump, "StartHole")["scale"], json::array({0, 0, 0}));

    // 0.1 s + opening (0.10 -> 0.14 in four 0.01 steps) + 0.02 s + settling (two 0.008 steps)
    // + 0.6 s, each wait rounded up to whole frames, from the scene's first frame on, which
    // follows the start-up scene's one frame.
    const auto launches = TraceEvents(dir / "t.jsonl", "launch");
    ASSERT_EQ(launches.size(), 1u);
    const double frame = 1.0 / 60;
    // Each term is one stage in frames: 0.1 s is 6; four waits of 0.01 s take a frame each, being
    // shorter than 1/60 s; 0.02 s is 1.2 frames and so 2; two waits of 0.008 s take 2; 0.6 s is
    // 36. Together that is 50. Summing the seconds before rounding would give too few frames.
    const double waits = 6 * frame + 4 * frame + 2 * frame + 2 * frame + 36 * frame;
    // With the two leading frames the launch falls on frame 52, about 0.867 s.
    EXPECT_NEAR(launches[0]["scaledTime"].get<double>(), 2 * frame + waits, 1e-6);

    // Lists with nothing in them must still be written as arrays, so that readers can loop over
    // them without a check.
    for (const char* list : {"telemetry", "services", "panels"})
        EXPECT_TRUE(dump[list].is_array()) << list;
}

TEST(Prototype, ADumpLineRightAfterTheLaunchShowsTheLaunchVelocity) {
    ScratchDir dir;
    StoreHard(dir);
    dir.Write("s.txt", "at 1.00 dump " + (dir / "launch.json").string() + "\n");
    const RunResult run = RunDeflect({"--headless", "--scene", "Prototype1", "--data",
                                      (dir / "data").string(), "--script",
                                      (dir / "s.txt").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json dump = dir.ReadJson("launch.json");
    const json& ball = DumpedFields(dump, "Player", "Player");
    // Launched at 0.85 s with (0.03, 0.2); seven or eight steps of gravity 0.006 since.
    EXPECT_NEAR(ball["speedVector"][0].get<double>(), 0.03, 1e-6);
    // The bounds are 0.152 for eight steps and 0.158 for seven. Gravity acts on the vertical part
    // only, which is why the horizontal speed is compared with its launch value.
    EXPECT_GE(ball["speedVector"][1].get<double>(), 0.2 - 8 * 0.006 - 1e-6);
    EXPECT_LE(ball["speedVector"][1].get<double>(), 0.2 - 7 * 0.006 + 1e-6);
}

TEST(Prototype, ReachedThroughTheFirstSceneKeepsOneMusicObject) {
    ScratchDir dir;
    const RunResult run = RunDeflect({"--headless", "--scene", "Prototype1", "--seconds", "1",
                                      "--data", (dir / "data").string(), "--dump",
                                      (dir / "d.json").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json dump = dir.ReadJson("d.json");
    int music = 0;
    // Adds the comparison's result as 0 or 1. A second music object created on the way from the
    // start-up scene would make the sum 2.
    for (const json& object : dump["objects"]) music += object["name"] == "BackgroundMusic";
    EXPECT_EQ(music, 1);
}

// One row of the table below: isScript decides whether text is passed as a script or as a scene,
// and every string in mentions has to appear in the error line.
struct BadInput {
    const char* what;
    const char* fileName;
    std::string text;
    bool isScript;
    std::vector<std::string> mentions;
    // gtest finds this by argument-dependent lookup and prints the case's description; otherwise
    // it would print the struct as raw bytes.
    friend void PrintTo(const BadInput& c, std::ostream* out) { *out << c.what; }
};

class BadInputTest : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadInputTest, ExitsWithStatusTwoAndOneLine) {
    const BadInput& c = GetParam();
    ScratchDir dir;
    dir.Write(c.fileName, c.text);
    const std::string file = (dir / c.fileName).string();
    std::vector<std::string> args{"--headless", "--data", (dir / "data").string()};
    // A script is run on a shipped scene, so the script is the only thing that can be at fault; a
    // scene file takes the scene's place.
    if (c.isScript)
        args.insert(args.end(), {"--scene", "Prototype1", "--script", file});
    else
        args.insert(args.end(), {"--scene-file", file});
    const RunResult run = RunDeflect(args);
    EXPECT_EQ(run.exitCode, 2) << c.what;
    // Has to be fatal: for empty output find returns npos and size() - 1 wraps to the same value,
    // so the next check would pass.
    ASSERT_FALSE(run.err.empty()) << c.what;
    // The first newline must also be the last character, which means exactly one line, properly
    // ended.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    for (const std::string& mention : c.mentions)
        EXPECT_NE(run.err.find(mention), std::string::npos) << c.what << ": " << run.err;
}

// The mentions follow the path to the error: file, object, component, field and the unresolved
// name. Script errors name the line counted from 1, so the bad second line gives ":2".
INSTANTIATE_TEST_SUITE_P(
    Cases, BadInputTest,
    ::testing::Values(
        BadInput{"broken scene JSON", "bad.json", "{\"objects\": [", false, {"bad.json"}},
        BadInput{"unknown component", "bad.json",
                 R"({"objects": [{"name": "Ball", "components": [{"type": "Rocket"}]}]})", false,
                 {"bad.json", "Ball", "Rocket"}},
        BadInput{"wrong field type", "bad.json",
                 R"({"objects": [{"name": "Ball", "components":
                     [{"type": "StartHole", "lrStartSpeed": true}]}]})",
                 false, {"bad.json", "Ball", "StartHole", "lrStartSpeed"}},
        BadInput{"missing reference", "bad.json",
                 R"({"objects": [{"name": "Cam", "components":
                     [{"type": "CameraMoving", "player": "@Nobody"}]}]})",
                 false, {"bad.json", "Cam", "CameraMoving", "player", "Nobody"}},
        BadInput{"bad script line", "s.txt", "at 1.0 press 10 10\nat 1.1 jump\n", true,
                 {"s.txt", ":2"}},
        BadInput{"script clicks a button that is not there", "s.txt", "at 0.5 click BtNothing\n",
                 true, {"s.txt", ":1", "BtNothing"}}));

TEST(SettingsCommand, WritesWhatTheGameThenReads) {
    ScratchDir dir;
    const std::string data = (dir / "data").string();
    ASSERT_EQ(RunDeflect({"settings", "set", "Difficulty", "int", "1", "--data", data}).exitCode,
              0);
    const RunResult run =
        RunDeflect({"--headless", "--scene", "Prototype1", "--data", data, "--dump",
                    (dir / "d.json").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Checks the type along with the value, so a difficulty stored as another type would fail.
    EXPECT_EQ(dir.ReadJson("d.json")["settings"]["Difficulty"], json({{"int", 1}}))
        << "an existing difficulty is left alone";
    const RunResult get = RunDeflect({"settings", "get", "Difficulty", "--data", data});
    EXPECT_EQ(get.exitCode, 0);
    EXPECT_NE(get.out.find("Difficulty"), std::string::npos) << get.out;
}

}  // namespace
}  // namespace deflect::testing
