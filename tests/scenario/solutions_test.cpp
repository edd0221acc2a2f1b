// The shipped solutions, through the binary and the level tools: each level's clears it at grade
// B or better with the ball always in view, the checker finds at least 25 of them graded A, a
// replay gives the same dump twice, the solver finds a clear of a level from scratch, and the
// survival solution lasts a minute while the course is laid and taken apart.

#include <algorithm>
#include <iomanip>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/dump_reading.h"
#include "tests/support/run_deflect.h"

namespace deflect::testing {
namespace {
using nlohmann::json;

const std::filesystem::path kSolutions =
    std::filesystem::path(DEFLECT_SOURCE_DIR) / "scenes" / "solutions";

// The number after "# NAME: " on the solution's line of that name.
std::string Stated(const std::string& solution, const std::string& name) {
    const std::string prefix = "# " + name + ": ";
    const size_t at = solution.find(prefix);
    if (at == std::string::npos) return "";
    const size_t from = at + prefix.size();
    return solution.substr(from, solution.find('\n', from) - from);
}

// A solution replayed as the README and CI replay it: its difficulty stored in a fresh data
// folder, its seed given, a fixed local clock, and the run as long as the script.
struct Replay {
    Replay(const std::string& scene, const std::string& file, std::vector<std::string> extra = {}) {
        const std::string solution = ReadText(kSolutions / file);
        const RunResult set = RunDeflect({"settings", "set", "Difficulty", "int",
                                          Stated(solution, "difficulty"), "--data", Data()});
        EXPECT_EQ(set.exitCode, 0) << set.err;
        std::vector<std::string> args = {"--headless",
                                         "--scene",
                                         scene,
                                         "--data",
                                         Data(),
                                         "--script",
                                         (kSolutions / file).string(),
                                         "--seed",
                                         Stated(solution, "seed"),
                                         "--clock",
                                         "2026-01-01T10:00:00",
                                         "--dump",
                                         (dir / "end.json").string(),
                                         "--trace",
                                         (dir / "t.jsonl").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        result = RunDeflect(args);
    }
    std::string Data() const { return (dir / "data").string(); }
    json End() const { return dir.ReadJson("end.json"); }
    std::vector<json> Events(const std::string& type) const {
        return TraceEvents(dir / "t.jsonl", type);
    }

    ScratchDir dir;
    RunResult result;
};

// The grade the progress record keeps for level n.
std::string RecordedGrade(const json& dump, int n) {
    const std::string record = dump["settings"].value("SaveData", json{{"string", ""}})["string"];
    const std::string entry = "_" + std::to_string(n) + ":";
    const size_t at = record.find(entry);
    return at == std::string::npos ? "" : record.substr(at + entry.size(), 1);
}

class Solutions : public ::testing::TestWithParam<int> {};

TEST_P(Solutions, ClearTheirLevelAtBOrBetterWithTheBallAlwaysInView) {
    const std::string level = "Level_" + std::to_string(GetParam());
    const Replay replay(level, level + ".script");
    ASSERT_EQ(replay.result.exitCode, 0) << replay.result.err;
    EXPECT_EQ(replay.Events("clear").size(), 1u) << level;
    EXPECT_TRUE(replay.Events("death").empty()) << level;
    std::string outOfView;
    for (const json& event : replay.Events("ball-out-of-view"))
        outOfView += " " + event["frame"].dump();
    EXPECT_EQ(outOfView, "") << level << ": the ball left the view on these frames";
    const std::string grade = RecordedGrade(replay.End(), GetParam());
    EXPECT_TRUE(grade == "A" || grade == "B") << level << " graded " << grade;
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, Solutions, ::testing::Range(1, 31));

TEST(SolutionTable, TheCheckerFindsEveryLevelClearedAndAtLeast25GradedA) {
    const RunResult check = RunProgram({DEFLECT_CHECK, "--least-grade", "B", "--least-a", "25"});
    EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
    EXPECT_EQ(std::count(check.out.begin(), check.out.end(), '\n'), 2 + 30 + 2) << check.out;
}

// Whole dumps, log and stored settings included: nothing in a replay depends on the machine.
TEST(SolutionReplays, GiveTheSameDumpTwiceInARow) {
    const struct {
        const char* scene;
        const char* file;
        std::vector<std::string> extra;
    } runs[] = {
        {"Level_5", "Level_5.script", {}},    // bumpers
        {"Level_10", "Level_10.script", {}},  // magnets
        {"Level_13", "Level_13.script", {}},  // wheels
        {"Level_17", "Level_17.script", {}},  // traffic lights and walls
        {"Level_30", "Level_30.script", {}},  // all of them
        {"SurvivalMode_0", "SurvivalMode_0.script", {"--seconds", "20"}},
    };
    for (const auto& run : runs) {
        const Replay first(run.scene, run.file, run.extra);
        const Replay second(run.scene, run.file, run.extra);
        ASSERT_EQ(first.result.exitCode, 0) << first.result.err;
        ASSERT_EQ(second.result.exitCode, 0) << second.result.err;
        EXPECT_EQ(first.End(), second.End()) << run.scene;
    }
}

TEST(Solver, FindsAClearOfALevelFromScratchThatTheGameReplays) {
    ScratchDir dir;
    const std::string script = (dir / "found.script").string();
    // It stops at the first clear that grades A (7 seconds left), a few seconds of CPU; the
    // budget leaves room for the sanitizer build, several times slower.
    const RunResult solve = RunProgram({DEFLECT_SOLVE, "Level_25", "--cpu", "90", "--good-enough",
                                        "7", "--quiet", "--out", script});
    ASSERT_EQ(solve.exitCode, 0) << solve.err;
    const std::string found = ReadText(script);
    EXPECT_EQ(found.substr(0, found.find('\n')), "# difficulty: 1");
    ASSERT_EQ(
        RunDeflect({"settings", "set", "Difficulty", "int", "1", "--data", (dir / "data").string()})
            .exitCode,
        0);
    const RunResult replay =
        RunDeflect({"--headless", "--scene", "Level_25", "--script", script, "--data",
                    (dir / "data").string(), "--trace", (dir / "t.jsonl").string()});
    ASSERT_EQ(replay.exitCode, 0) << replay.err;
    const std::vector<json> clears = TraceEvents(dir / "t.jsonl", "clear");
    ASSERT_EQ(clears.size(), 1u);
    // The solver tells the time left it found; the game's replay leaves the same.
    std::ostringstream timeLeft;
    timeLeft << std::fixed << std::setprecision(2) << clears[0]["timeLeft"].get<double>();
    EXPECT_NE(found.find(" " + timeLeft.str() + " s left"), std::string::npos) << found;
}

// Survival has no clock to beat: the solver's lines there tell the score, never a time left.
TEST(Solver, SpeaksOfTheScoreInSurvival) {
    const RunResult solve = RunProgram(
        {DEFLECT_SOLVE, "SurvivalMode_0", "--survive", "3", "--seed", "1", "--cpu", "60"});
    ASSERT_EQ(solve.exitCode, 0) << solve.err;
    std::istringstream lines(solve.err);
    int told = 0;
    for (std::string line; std::getline(lines, line);) {
        EXPECT_EQ(line.find("s left"), std::string::npos) << line;
        told += line.find("score ") != std::string::npos;
    }
    EXPECT_GE(told, 3) << "the run found, the pass and the summary: " << solve.err;
}

// The solver's survival run, replayed: a minute and more in play, the fragments laid slot after
// slot, never the same twice running, and some laid again, leaving their old slots behind.
TEST(SurvivalSolution, LastsAMinuteWhileTheCourseIsLaidAndTakenApart) {
    const Replay replay("SurvivalMode_0", "SurvivalMode_0.script");
    ASSERT_EQ(replay.result.exitCode, 0) << replay.result.err;
    EXPECT_TRUE(replay.Events("death").empty());
    const json end = replay.End();
    const float score = DumpedFields(end, "TextTimeLeft", "TimeLimit")["timelimit"];
    const int items = DumpedFields(end, "Player", "Player")["timesOfGettingItem"];
    // The score starts at 10 and counts 10 a second in play, and 3 for each time item.
    EXPECT_GE((score - 10 - 3 * items) / 10, 60) << "score " << score << ", items " << items;

    const std::vector<json> placed = replay.Events("fragment-placed");
    ASSERT_GE(placed.size(), 8u);
    std::set<std::string> laid, laidAgain;
    for (size_t n = 0; n < placed.size(); ++n) {
        EXPECT_EQ(placed[n]["slot"], n);
        EXPECT_EQ(placed[n]["position"], json::array({30.0 * n - 160, -40, 0})) << n;
        const std::string fragment = placed[n]["fragment"];
        if (n > 0) {
            EXPECT_NE(fragment, placed[n - 1]["fragment"]) << n;
        }
        if (!laid.insert(fragment).second) laidAgain.insert(fragment);
    }
    EXPECT_GE(laid.size(), 6u) << "every fragment of the pool comes up in a minute";
    EXPECT_FALSE(laidAgain.empty());
}

}  // namespace
}  // namespace deflect::testing
