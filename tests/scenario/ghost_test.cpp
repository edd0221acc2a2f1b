// The ghost of the best clear, through the binary: a clear is kept, a worse one leaves it, a
// better one replaces it, the next attempt replays the kept run step for step, and a damaged or
// switched-off ghost shows nothing. Copies of the first level with one time item fewer or one
// more give clears along the very same path with 3 s less or more left; the copies keep the
// level's name, so they share its ghost.

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/dump_reading.h"
#include "tests/support/run_deflect.h"
#include "tests/support/scripted_run.h"
#include "tests/support/settings_files.h"

namespace deflect::testing {
namespace {
using nlohmann::json;

const std::filesystem::path kScenes = std::filesystem::path(DEFLECT_SOURCE_DIR) / "scenes";

// The kept ghost's time left and places, one "x y" a step.
struct Ghost {
    double timeLeft = 0;
    std::vector<std::pair<double, double>> steps;
};

Ghost ReadGhost(const std::filesystem::path& file) {
    std::istringstream in(ReadText(file));
    std::string header, word;
    std::getline(in, header);
    Ghost ghost;
    size_t count = 0;
    in >> word >> ghost.timeLeft >> word >> count;
    for (double x, y; in >> x >> y;) ghost.steps.emplace_back(x, y);
    EXPECT_EQ(ghost.steps.size(), count);
    return ghost;
}

// Copies of the first level, opened alone from a file. Opened so, a level starts a frame sooner
// than through the first scene, so the shipped solution's drags meet the ball at other steps:
// the first of its copies with the how-to-play OK a frame later each time that clears the copy
// is the one played.
class GhostTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.Set("Difficulty", "int", "1");
        level = json::parse(ReadText(kScenes / "Level_1.json"));
        const std::string solution = ReadText(kScenes / "solutions" / "Level_1.script");
        for (int frame = 1; frame <= 12 && script.empty(); ++frame) {
            std::istringstream lines(solution);
            std::string candidate;
            for (std::string line; std::getline(lines, line);)
                candidate += line.find("BtOnOffPanelHowToPlay") == std::string::npos
                                 ? line + "\n"
                                 : At(frame / 60.0 + 1e-4, "click BtOnOffPanelHowToPlay");
            ScriptedRun trial;
            trial.Set("Difficulty", "int", "1");
            trial.dir.Write("level.json", level.dump());
            trial.Run("", candidate, 8, {"--scene-file", (trial.dir / "level.json").string()});
            if (!trial.Events("clear").empty()) script = candidate;
        }
        ASSERT_FALSE(script.empty()) << "no copy of the solution clears the level opened alone";
    }
    std::filesystem::path File() const {
        return std::filesystem::path(game.Data()) / "ghosts" / "Level_1.ghost";
    }
    // The script with a dump at 3 s, where it falls among the lines.
    std::string DumpingAtThree() const {
        std::istringstream lines(script);
        std::string dumping, line;
        bool dumped = false;
        while (std::getline(lines, line)) {
            if (!dumped && line.starts_with("at ") && std::stod(line.substr(3)) > 3) {
                dumping += game.Dump(3, "at3.json");
                dumped = true;
            }
            dumping += line + "\n";
        }
        return dumping;
    }
    void Play(const json& copy) {
        game.dir.Write("copy.json", copy.dump());
        game.Run("", DumpingAtThree(), 8, {"--scene-file", (game.dir / "copy.json").string()});
    }
    double TimeLeftOfTheClear() const {
        const std::vector<json> clears = game.Events("clear");
        EXPECT_EQ(clears.size(), 1u);
        return clears.empty() ? 0 : clears[0]["timeLeft"].get<double>();
    }
    // A time item the run took: taking one less leaves 3 s less, on the same path.
    std::string TakenItem() const {
        for (const json& event : game.Events("trigger-enter"))
            if (event["b"].get<std::string>().starts_with("ItemAddThreeSeconds")) return event["b"];
        return "";
    }
    json Ghosts(const json& dump) const { return DumpedFields(dump, "Ghost", "GhostBall"); }

    ScriptedRun game;
    std::string script;
    json level;
};

TEST_F(GhostTest, TheBestClearIsKeptAndReplayedStepForStep) {
    Play(level);
    const Ghost first = ReadGhost(File());
    EXPECT_NEAR(first.timeLeft, TimeLeftOfTheClear(), 1e-4);
    EXPECT_FALSE(Ghosts(game.end)["hasGhost"]) << "nothing was kept before";
    const std::string taken = TakenItem();
    ASSERT_FALSE(taken.empty());

    json worse = level;
    auto& objects = worse["objects"];
    objects.erase(std::remove_if(objects.begin(), objects.end(),
                                 [&](const json& o) { return o.value("name", "") == taken; }),
                  objects.end());
    Play(worse);
    EXPECT_NEAR(TimeLeftOfTheClear(), first.timeLeft - 3, 1e-3);
    EXPECT_EQ(ReadGhost(File()).timeLeft, first.timeLeft) << "a worse clear keeps the ghost";

    json better = level;
    const auto [x, y] = first.steps[60];
    better["objects"].push_back(
        {{"prefab", "ItemAddThreeSeconds"}, {"name", "ExtraTime"}, {"position", {x, y, 0}}});
    Play(better);
    const json betterAt3 = game.Read("at3.json");
    EXPECT_NEAR(TimeLeftOfTheClear(), first.timeLeft + 3, 1e-3);
    const Ghost kept = ReadGhost(File());
    EXPECT_NEAR(kept.timeLeft, first.timeLeft + 3, 1e-3) << "a better clear replaces it";

    // The next attempt: at 3 s the ghost stands where the kept clear's ball stood at 3 s.
    Play(better);
    const json again = game.Read("at3.json");
    EXPECT_TRUE(Ghosts(again)["hasGhost"]);
    EXPECT_NEAR(Ghosts(again)["keptTimeLeft"].get<double>(), kept.timeLeft, 1e-4);
    EXPECT_EQ(DumpedObject(again, "Ghost")["position"],
              DumpedObject(betterAt3, "Player")["position"]);
    const int step = Ghosts(again)["step"];
    ASSERT_GT(step, 0);
    EXPECT_NEAR(DumpedObject(again, "Ghost")["position"][0].get<double>(),
                kept.steps[step - 1].first, 1e-6);
}

// A better clear killed at each step of writing its ghost, from the first to the last: the ghost
// on the disk is always the old one whole or the new one whole.
TEST_F(GhostTest, AKillWhileTheGhostIsWrittenLeavesTheOldOneOrTheNewOneWhole) {
    Play(level);
    const Ghost first = ReadGhost(File());
    const std::string taken = TakenItem();
    ASSERT_FALSE(taken.empty());
    json better = level;
    const auto [x, y] = first.steps[60];
    better["objects"].push_back(
        {{"prefab", "ItemAddThreeSeconds"}, {"name", "ExtraTime"}, {"position", {x, y, 0}}});
    game.dir.Write("copy.json", better.dump());
    game.dir.Write("s.txt", script);
    const std::filesystem::path ghosts = std::filesystem::absolute(File().parent_path());
    int killed = 0;
    for (int at = 1; at < 100; ++at) {
        SCOPED_TRACE("killed before step " + std::to_string(at));
        const RunResult run = RunDeflect(
            {"--headless", "--scene-file", (game.dir / "copy.json").string(), "--script",
             (game.dir / "s.txt").string(), "--data", game.Data(), "--seconds", "8"},
            {{"LD_PRELOAD=" DEFLECT_KILL_SWITCH, "DEFLECT_KILL_FOLDER=" + ghosts.string(),
              "DEFLECT_KILL_AT=" + std::to_string(at)}});
        const Ghost kept = ReadGhost(File());
        if (!run.killed) {
            ASSERT_EQ(run.exitCode, 0) << run.err;
            EXPECT_NEAR(kept.timeLeft, first.timeLeft + 3, 1e-3) << "the run replaced it";
            break;
        }
        ++killed;
        EXPECT_TRUE(std::abs(kept.timeLeft - first.timeLeft) < 1e-4 ||
                    std::abs(kept.timeLeft - (first.timeLeft + 3)) < 1e-3)
            << kept.timeLeft;
        EXPECT_FALSE(kept.steps.empty()) << "whole";
        if (::testing::Test::HasFailure()) break;
    }
    EXPECT_GT(killed, 1) << "the ghost's writing takes steps";
}

TEST_F(GhostTest, ADamagedGhostCostsOneLogLineAndTheNextClearReplacesIt) {
    std::filesystem::create_directories(File().parent_path());
    const std::string damaged = "deflect ghost 1\ntime-left 99\nsteps 400\n1 2\n3 oops\n";
    std::ofstream(File()) << damaged;
    Play(level);
    const auto aside =
        FilesStartingWith(File().parent_path(), File().stem().string() + "-unreadable-");
    ASSERT_EQ(aside.size(), 1u) << "set aside, not read again at every attempt";
    EXPECT_EQ(ReadText(aside[0]), damaged);
    int said = 0;
    for (const json& line : game.end["log"])
        said +=
            line.get<std::string>().starts_with("ghost: " + File().string() + " cannot be read");
    EXPECT_EQ(said, 1) << game.end["log"];
    EXPECT_FALSE(Ghosts(game.Read("at3.json"))["hasGhost"]);
    EXPECT_NEAR(ReadGhost(File()).timeLeft, TimeLeftOfTheClear(), 1e-4);
}

TEST_F(GhostTest, TheSwitchHidesTheGhostAndRunsAreStillKept) {
    Play(level);
    game.Set("ShowGhost", "bool", "0");
    Play(level);
    EXPECT_FALSE(Ghosts(game.Read("at3.json"))["hasGhost"]);
    EXPECT_EQ(DumpedFields(game.Read("at3.json"), "Ghost", "Sprite")["color"][3], 0.0);
    EXPECT_TRUE(std::filesystem::exists(File()));
}

// The options page's switch: OFF hides the kept ghost on the next attempt, ON shows it again, and
// the page shows what is stored.
TEST_F(GhostTest, TheOptionsPagesSwitchTurnsTheGhostOffAndOnAgain) {
    Play(level);
    const struct {
        const char* shown;
        const char* flipped;
        bool stored;
    } flips[] = {{"ON", "OFF", false}, {"OFF", "ON", true}};
    for (const auto& flip : flips) {
        game.Run("Page_Options", game.Dump(0.2, "page.json") + At(0.3, "click BtToggleGhost"), 0.4);
        EXPECT_EQ(Label(game.Read("page.json"), "BtToggleGhost"), flip.shown);
        EXPECT_EQ(Label(game.end, "BtToggleGhost"), flip.flipped);
        EXPECT_EQ(game.Setting("ShowGhost"), json({{"bool", flip.stored}}));
        Play(level);
        EXPECT_EQ(Ghosts(game.Read("at3.json"))["hasGhost"], flip.stored) << flip.flipped;
    }
}

}  // namespace
}  // namespace deflect::testing
