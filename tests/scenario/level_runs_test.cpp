// Whole runs of the shipped levels through the binary: a scripted clear, deaths by needle, by
// the countdown and by a traffic light, each checked in the stored settings, the dump, the trace
// and the telemetry endpoint; every shipped solution clears with the ball kept in view.

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/http_test_server.h"
#include "tests/support/dump_reading.h"
#include "tests/support/run_deflect.h"

namespace deflect::testing {
namespace {
using nlohmann::json;

const std::filesystem::path kScenes = std::filesystem::path(DEFLECT_SOURCE_DIR) / "scenes";

// A solution's first line names the difficulty it was found at.
int SolutionDifficulty(const std::string& solution) {
    // The prefix is 14 characters long and is skipped by length, not compared. For "# difficulty:
    // 1" the newline sits at 15, so substr(14, 1) yields "1"; a first line with anything but a
    // number there makes stoi throw.
    const std::string prefix = "# difficulty: ";
    return std::stoi(solution.substr(prefix.size(), solution.find('\n') - prefix.size()));
}

// The bounds at 33 and 3 are inclusive: 33 gives A, 32.9 gives B, 2.9 gives C, and exactly 0
// already falls through to F.
std::string GradeOfLevel1(double timeLeft) {
    return timeLeft >= 33 ? "A" : timeLeft >= 3 ? "B" : timeLeft > 0 ? "C" : "F";
}

// One level run in its own data folder, with the stored difficulty set first and telemetry
// going to a loopback endpoint.
class LevelRun {
public:
    // Works in the constructor body because server and dir are initialized before it, so the
    // endpoint's address is known when the config is written. The check is an EXPECT since gtest's
    // fatal assertions return from the function, which a constructor does not allow.
    explicit LevelRun(int difficulty = 1) {
        dir.Write("c.toml", "[telemetry]\nendpoint = \"" + server.Url("/exec") + "\"\n");
        // The difficulty goes in through a separate settings command on the same data folder that
        // Run passes later, so the game finds it already stored.
        const RunResult set = RunDeflect(
            {"settings", "set", "Difficulty", "int", std::to_string(difficulty), "--data", Data()});
        EXPECT_EQ(set.exitCode, 0) << set.err;
    }
    // Can be called repeatedly on one object: the data folder stays, so stored settings carry over
    // from run to run, while s.txt, end.json and the trace keep the same names. Read a run's
    // results before starting the next one.
    RunResult Run(std::vector<std::string> args, const std::string& script, double seconds) {
        dir.Write("s.txt", script);
        args.insert(args.end(),
                    {"--headless", "--config", (dir / "c.toml").string(), "--data", Data(),
                     "--script", (dir / "s.txt").string(), "--seconds", std::to_string(seconds),
                     "--dump", (dir / "end.json").string(), "--trace", Trace().string()});
        return RunDeflect(args);
    }
    std::string Data() const { return (dir / "data").string(); }
    std::filesystem::path Trace() const { return dir / "t.jsonl"; }
    // std::to_string prints six decimals, so a time of 2.45 becomes "at 2.450000 dump ..." and
    // ends with its own newline. Lines can therefore be appended directly to a script that ends in
    // a newline.
    std::string DumpLine(double at, const std::string& name) const {
        return "at " + std::to_string(at) + " dump " + (dir / name).string() + "\n";
    }
    // Reads the dump of the latest Run, so it needs a finished run first. A key that was never
    // stored gives a null value, which makes the comparison in the test fail instead of throwing.
    json Setting(const std::string& key) const {
        return dir.ReadJson("end.json")["settings"].value(key, json());
    }
    // Reduces the recorded requests to their bodies, so comparing with a whole vector checks the
    // number and order of posts as well as their content.
    std::vector<std::string> Bodies() const {
        std::vector<std::string> bodies;
        for (const RecordedRequest& request : server.Requests()) bodies.push_back(request.body);
        return bodies;
    }

    HttpTestServer server;
    ScratchDir dir;
};

// Runs the solution twice: the first pass finds the moment of the clear from the trace, the second
// places dumps around that moment. This relies on the same script and difficulty giving the same
// run.
TEST(LevelRuns, TheScriptedSolutionClearsLevel1AndRecordsTheClear) {
    const std::string solution = ReadText(kScenes / "solutions" / "Level_1.script");
    LevelRun first(SolutionDifficulty(solution));
    ASSERT_EQ(first.Run({"--scene", "Level_1"}, solution, 8).exitCode, 0);
    const auto clears = TraceEvents(first.Trace(), "clear");
    // Fatal because clears[0] is read right after; on an empty list that would be undefined
    // behaviour.
    ASSERT_EQ(clears.size(), 1u) << "the solution clears the level";
    const double clearedAt = clears[0]["realTime"];
    const std::string grade = GradeOfLevel1(clears[0]["timeLeft"]);

    // The same run again, looking at the panels around the clear.
    LevelRun run(SolutionDifficulty(solution));
    // The dumps bracket a delay of half a second. With a clear at 3.0 s they fall at 3.45 s, where
    // the panel must still be hidden, and at 3.55 s, where it must be open.
    const std::string script = solution + run.DumpLine(clearedAt + 0.45, "before.json") +
                               run.DumpLine(clearedAt + 0.55, "after.json");
    const RunResult result = run.Run({"--scene", "Level_1"}, script, clearedAt + 3);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_FALSE(PanelShown(run.dir.ReadJson("before.json"), "PanelClear"));
    EXPECT_TRUE(PanelShown(run.dir.ReadJson("after.json"), "PanelClear"));

    std::string record = run.Setting("SaveData")["string"];
    // Builds "_1:A_2:F_3:F" and so on up to "_30:F" for a clear with grade A: only the played
    // level may have changed from F.
    std::string expected = "_1:" + grade;
    for (int k = 2; k <= 30; ++k) expected += "_" + std::to_string(k) + ":F";
    // Compares from the first underscore on, so whatever precedes it in the record is left out of
    // the check. A record without an underscore would make substr throw.
    EXPECT_EQ(record.substr(record.find('_')), expected);
    const std::string log = run.Setting("PlayLogs")["string"];
    // Each log entry ends in one newline, so a single newline means the clear was logged once.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find("] Level 1, Grade " + grade + ", "), std::string::npos) << log;
    // Stored values are dumped as an object keyed by their type, so this checks that the count is
    // an int as well as that it is 1.
    EXPECT_EQ(run.Setting("TheNumberOfPlayLogs"), json({{"int", 1}}));
    EXPECT_EQ(run.Setting("TheCountOfClear"), json({{"int", 1}}));
    EXPECT_EQ(run.Setting("InterstitialAdCount"), json({{"float", 1}}));
    EXPECT_EQ(run.Bodies(), std::vector<std::string>{"comColumn=6&comRow=1"})
        << "the clear tally's post and nothing else";
}

// The first level opens with the how-to-play panel, which holds it until its OK.
const std::string kCloseHowToPlay = "at 0.1 click BtOnOffPanelHowToPlay\n";

TEST(LevelRuns, ANeedleDestroysTheBallAndTheDeathPanelFollows) {
    LevelRun first;
    ASSERT_EQ(first.Run({"--scene", "Level_1"}, kCloseHowToPlay, 5).exitCode, 0);
    const auto deaths = TraceEvents(first.Trace(), "death");
    ASSERT_EQ(deaths.size(), 1u) << "no drag: the ball falls onto the needles";
    const double diedAt = deaths[0]["realTime"];

    // A fresh object brings a new data folder, so nothing the first run stored can alter the
    // timing or the settings checked below.
    LevelRun run;
    const std::string script = kCloseHowToPlay + run.DumpLine(diedAt + 0.45, "before.json") +
                               run.DumpLine(diedAt + 0.55, "after.json");
    ASSERT_EQ(run.Run({"--scene", "Level_1"}, script, diedAt + 2).exitCode, 0);
    EXPECT_FALSE(PanelShown(run.dir.ReadJson("before.json"), "PanelDeath"));
    EXPECT_TRUE(PanelShown(run.dir.ReadJson("after.json"), "PanelDeath"));
    const auto entered = TraceEvents(run.Trace(), "trigger-enter");
    ASSERT_FALSE(entered.empty());
    // The last trigger entered is the one that matters, since the ball may pass through others
    // earlier. The emptiness check before it is needed because back() on an empty vector is
    // undefined.
    EXPECT_EQ(entered.back()["b"], "NeedleFloor");
    // A death posts column 7 where the clear posts 6, and the row matches the level: 1 here, 4 and
    // 3 in the tests for those levels below.
    EXPECT_EQ(run.Bodies(), std::vector<std::string>{"comColumn=7&comRow=1"});
    EXPECT_EQ(run.Setting("WhetherUserPlayedMoreThanOnce"), json({{"bool", true}}));
    EXPECT_EQ(run.Setting("InterstitialAdCount"), json({{"float", 0}}))
        << "the start-up's seed; a basic level's death adds nothing";
}

// Level_4 without its time items: one second of play, over before the ball reaches the needles.
json Level4WithoutTheTimeItems() {
    // Starts from the shipped scene, so the rest of the level stays exactly as players get it and
    // only the time items differ.
    json scene = json::parse(ReadText(kScenes / "Level_4.json"));
    auto& objects = scene["objects"];
    objects.erase(std::remove_if(objects.begin(), objects.end(),
                                 [](const json& o) {
                                     // value() with a default lets objects that have no prefab key
                                     // through; indexing a const object with an absent key would
                                     // not be allowed.
                                     return o.value("prefab", "") == "ItemAddThreeSeconds";
                                 }),
                  objects.end());
    return scene;
}

TEST(LevelRuns, TheTimeRunningOutDestroysTheBallOnceAndUnlocksTheAchievementOnce) {
    LevelRun run;
    run.dir.Write("Level_4.json", Level4WithoutTheTimeItems().dump());
    // Runs for 6 s with about one second of play, so the time after the death is long enough to
    // show a repeated death or a second unlock.
    const RunResult result = run.Run(
        {"--scene-file", (run.dir / "Level_4.json").string(), "--platform", "android"}, "", 6);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto deaths = TraceEvents(run.Trace(), "death");
    ASSERT_EQ(deaths.size(), 1u);
    // With no trigger entered at all, the countdown is the only cause of death left.
    EXPECT_TRUE(TraceEvents(run.Trace(), "trigger-enter").empty()) << "no needle involved";
    const json dump = run.dir.ReadJson("end.json");
    // Compares the whole list, so any further service call fails the test, not only a second
    // unlock.
    EXPECT_EQ(dump["services"],
              json::array({{{"op", "UnlockAchievement"}, {"id", "achievement_time_out"}}}));
    EXPECT_EQ(DumpedFields(dump, "AudioExplodePlasticBag", "SoundSource")["playCount"], 1);
    EXPECT_TRUE(PanelShown(dump, "PanelDeath"));
    EXPECT_EQ(run.Bodies(), std::vector<std::string>{"comColumn=7&comRow=4"});
}

// Level_3 with a traffic light over the needles where the ball dies, one rebound short of red.
json Level3WithATrafficLight() {
    json scene = json::parse(ReadText(kScenes / "Level_3.json"));
    // The area finds its child through the "@TrafficArea/CollisionAreaForRedReference" path, so
    // renaming either object means changing the reference too. The child's collider is a trigger,
    // so it detects the ball without blocking it.
    scene["objects"].push_back(
        {{"name", "TrafficArea"},
         {"position", {3, 0}},
         {"components",
          {{{"type", "Sprite"}},
           {{"type", "TrafficArea"},
            {"startColorNumber", 2},
            {"collisionAreaForRedReference", "@TrafficArea/CollisionAreaForRedReference"}}}},
         {"children",
          {{{"name", "CollisionAreaForRedReference"},
            {"tag", "TrafficArea"},
            {"position", {0, -4}},
            {"components", {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {4, 2}}}}}}}}});
    return scene;
}

// The first run, without input, measures when the needles destroy the ball; the second repeats it
// and adds a press timed from that moment.
TEST(LevelRuns, ATrafficLightTurningRedOverTheDestroyedBallDestroysItAgain) {
    LevelRun first;
    first.dir.Write("Level_3.json", Level3WithATrafficLight().dump());
    const std::string scene = (first.dir / "Level_3.json").string();
    ASSERT_EQ(first.Run({"--scene-file", scene}, "", 4).exitCode, 0);
    const auto deaths = TraceEvents(first.Trace(), "death");
    ASSERT_EQ(deaths.size(), 1u);
    const double diedAt = deaths[0]["realTime"];

    // A press and release without movement lays a plate on the ball itself: a rebound at rest,
    // and the light turns red over the ball. It comes before the death panel covers the screen.
    LevelRun run;
    run.dir.Write("Level_3.json", Level3WithATrafficLight().dump());
    // 0.2 s after the death lies well before the half second at which the death panel opens, so
    // the press still reaches the level.
    const double pressAt = diedAt + 0.2;
    const std::string script = "at " + std::to_string(pressAt) + " press 640 360\nat " +
                               std::to_string(pressAt + 0.05) + " release\n";
    ASSERT_EQ(run.Run({"--scene-file", (run.dir / "Level_3.json").string()}, script, pressAt + 2)
                  .exitCode,
              0);
    const auto both = TraceEvents(run.Trace(), "death");
    ASSERT_EQ(both.size(), 2u);
    // The second death must come after the press, which ties it to the rebound and not to the
    // needles.
    EXPECT_GT(both[1]["realTime"].get<double>(), pressAt);
    const json dump = run.dir.ReadJson("end.json");
    // Only the press counts as a rebound, so the ball had not bounced before it died the first
    // time.
    EXPECT_EQ(DumpedFields(dump, "Player", "Player")["timesOfBounced"], 1);
    EXPECT_EQ(DumpedFields(dump, "AudioExplodePlasticBag", "SoundSource")["playCount"], 2);
    EXPECT_EQ(run.Bodies(),
              (std::vector<std::string>{"comColumn=7&comRow=3", "comColumn=7&comRow=3"}));
    EXPECT_TRUE(PanelShown(dump, "PanelDeath"));
}

// The shipped survival solution's first twenty seconds of drags, with the random draws of its
// seed: the ball keeps ahead of the chasing wall through several fragments, then is left alone
// to fall onto the needles.
std::string SurvivalRunScript() {
    std::istringstream solution(ReadText(kScenes / "solutions" / "SurvivalMode_0.script"));
    std::string script, line;
    // rfind with position 0 is a starts-with test, and it runs first so that stod never sees a
    // comment line. stod stops at the space after the number: "at 19.98 drag ..." is kept, "at
    // 20.0 drag ..." is dropped.
    while (std::getline(solution, line))
        if (line.rfind("at ", 0) == 0 && std::stod(line.substr(3)) < 20) script += line + "\n";
    return script;
}

struct SurvivalRun {
    std::vector<json> placed;
    // Holds the writes of the best score seen in the trace, not its final value, so a rewrite of
    // the same number would show up too.
    std::vector<json> bestWrites;
    json dump;
    float score;
};

// Takes the LevelRun from the caller so that the stored best carries over between calls. The
// checks are EXPECTs because gtest's fatal assertions need a function returning void.
SurvivalRun RunSurvival(LevelRun& run) {
    // The drags stop at 20 s, which leaves ten seconds for the ball to fall and die. The fixed
    // seed makes every call play the same run.
    const RunResult result = run.Run(
        {"--scene", "SurvivalMode_0", "--platform", "android", "--seed", "1"}, SurvivalRunScript(),
        30);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    SurvivalRun outcome{
        TraceEvents(run.Trace(), "fragment-placed"), {}, run.dir.ReadJson("end.json"), 0};
    for (const json& write : TraceEvents(run.Trace(), "setting"))
        if (write["key"] == "BestSurvivalModeScore") outcome.bestWrites.push_back(write);
    // In survival mode this field counts up and serves as the score; it keeps its fraction here.
    outcome.score = DumpedFields(outcome.dump, "TextTimeLeft", "TimeLimit")["timelimit"];
    EXPECT_EQ(TraceEvents(run.Trace(), "death").size(), 1u);
    return outcome;
}

std::vector<json> Reports(const json& dump) {
    std::vector<json> reports;
    for (const json& call : dump["services"])
        if (call["op"] == "SubmitScore") reports.push_back(call);
    return reports;
}

// Three runs on one data folder: no best stored, a best equal to the run's own result, and a best
// one lower. The order matters, as each run builds on what the previous one stored.
TEST(SurvivalRuns, LayFragmentsAtTheSlotsAndStoreOnlyABeatenBest) {
    LevelRun run;
    const SurvivalRun first = RunSurvival(run);
    ASSERT_GE(first.placed.size(), 3u);
    for (size_t n = 0; n < first.placed.size(); ++n) {
        EXPECT_EQ(first.placed[n]["slot"], n);
        // Slots are 30 apart starting at -160: slot 0 at -160, slot 1 at -130, slot 2 at -100. The
        // factor is 30.0 so the sum is done in double; with an unsigned n, 30 * 0 - 160 would wrap
        // round.
        EXPECT_EQ(first.placed[n]["position"], json::array({30.0 * n - 160, -40, 0})) << n;
        // Two fragments in a row must differ. Slot 0 has no predecessor, and n - 1 would wrap
        // there.
        if (n > 0) {
            EXPECT_NE(first.placed[n]["fragment"], first.placed[n - 1]["fragment"]) << n;
        }
    }
    const int best = static_cast<int>(std::ceil(first.score));
    // A whole number equals its own ceiling, so without a fraction the checks below could not tell
    // rounding up from cutting off: 17.3 must be stored as 18, not 17.
    ASSERT_GT(static_cast<float>(best), first.score) << "a score with a fraction, rounded up";
    EXPECT_EQ(run.Setting("BestSurvivalModeScore"), json({{"int", best}}));
    EXPECT_EQ(
        Reports(first.dump),
        json::array(
            {{{"op", "SubmitScore"}, {"id", "leaderboard_global_ranking"}, {"score", best}}}));
    // A survival death adds 2, unlike the basic level's death above, and the second run brings the
    // count to 4.
    EXPECT_EQ(run.Setting("InterstitialAdCount"), json({{"float", 2}}));

    // The same run again does not beat the stored best: nothing stored, nothing reported.
    const SurvivalRun again = RunSurvival(run);
    EXPECT_EQ(again.score, first.score);
    // Matching the stored best is not enough: the comparison must be strict.
    EXPECT_TRUE(again.bestWrites.empty());
    EXPECT_TRUE(Reports(again.dump).empty());
    EXPECT_EQ(run.Setting("InterstitialAdCount"), json({{"float", 4}}));

    // A lower best stored before the run is beaten.
    ASSERT_EQ(RunDeflect({"settings", "set", "BestSurvivalModeScore", "int",
                          std::to_string(best - 1), "--data", run.Data()})
                  .exitCode,
              0);
    // With a score of 17.3 the stored best would now be 17, so the same run beats it and 18 is
    // written and reported again.
    const SurvivalRun beaten = RunSurvival(run);
    EXPECT_EQ(beaten.bestWrites.size(), 1u);
    EXPECT_EQ(run.Setting("BestSurvivalModeScore"), json({{"int", best}}));
    EXPECT_EQ(Reports(beaten.dump).size(), 1u);
    EXPECT_TRUE(run.Bodies().empty()) << "survival deaths post no telemetry";
}

}  // namespace
}  // namespace deflect::testing
