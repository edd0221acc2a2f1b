// The game killed with SIGKILL while it plays, as a crash, the power button or a full battery ends
// it: every time, the stored settings open whole, every value reads, the progress record and the
// play log are whole, each event's writes are all there or all absent, and nothing stored before
// the kill is missing.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/dump_reading.h"
#include "tests/support/retry_cycle.h"
#include "tests/support/run_deflect.h"
#include "tests/support/scripted_run.h"
#include "tests/support/settings_files.h"

namespace deflect::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kSolution = fs::path(DEFLECT_SOURCE_DIR) / "scenes" / "solutions" / "Level_1.script";

// The stored settings as `deflect settings list` gives them: key, then kind, then text.
using Stored = std::map<std::string, std::map<std::string, std::string>>;

std::string Unescaped(const std::string& text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            plain += text[i];
            continue;
        }
        const char next = text[++i];
        plain += next == 'n' ? '\n' : next == 't' ? '\t' : next == 'r' ? '\r' : next;
    }
    return plain;
}

// Opening is the first check: the command must find nothing to set aside and nothing it cannot
// open.
Stored ReadStore(const fs::path& data) {
    const RunResult list = RunDeflect({"settings", "list", "--data", data.string()});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    EXPECT_EQ(list.err, "") << "every value reads, nothing is set aside";
    Stored stored;
    std::istringstream lines(list.out);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t key = line.find('\t');
        const std::size_t kind = line.find('\t', key + 1);
        stored[Unescaped(line.substr(0, key))][line.substr(key + 1, kind - key - 1)] =
            Unescaped(line.substr(kind + 1));
    }
    return stored;
}

const std::string* Value(const Stored& stored, const std::string& key, const std::string& kind) {
    const auto found = stored.find(key);
    if (found == stored.end()) return nullptr;
    const auto text = found->second.find(kind);
    return text == found->second.end() ? nullptr : &text->second;
}

int IntOr0(const Stored& stored, const std::string& key) {
    const std::string* text = Value(stored, key, "int");
    return text ? std::stoi(*text) : 0;
}

int Entries(const std::string* record) {
    if (record == nullptr) return 0;
    int entries = 1;
    for (char c : *record) entries += c == '_';
    return entries;
}

// What the store must be after any kill, whatever it held before.
void ExpectWhole(const fs::path& data, const Stored& stored) {
    EXPECT_EQ(IntegrityCheck(data / "settings.sqlite3"), "ok");
    EXPECT_TRUE(FilesStartingWith(data, "settings-unreadable-").empty());
    EXPECT_TRUE(FilesStartingWith(data, "settings.key.new-").empty());
    EXPECT_EQ(fs::file_size(data / "settings.key"), 32u);

    static const std::regex kRecord(
        "[^_]*_1:[ABCF]_2:[ABCF]_3:[ABCF]_4:[ABCF]_5:[ABCF]_6:[ABCF]_7:[ABCF]_8:[ABCF]_9:[ABCF]"
        "_10:[ABCF]_11:[ABCF]_12:[ABCF]_13:[ABCF]_14:[ABCF]_15:[ABCF]_16:[ABCF]_17:[ABCF]_18:"
        "[ABCF]_19:[ABCF]_20:[ABCF]_21:[ABCF]_22:[ABCF]_23:[ABCF]_24:[ABCF]_25:[ABCF]_26:[ABCF]_27:"
        "[ABCF]_28:[ABCF]_29:[ABCF]_30:[ABCF]");
    static const std::regex kLogLine(
        R"(\[\d{4}\. \d\d\. \d\d\. \d\d : \d\d : \d\d\] Level \d+, Grade [ABCF], -?\d+ seconds left\.)");
    const int clears = IntOr0(stored, "TheCountOfClear");
    const std::string* record = Value(stored, "SaveData", "string");
    EXPECT_EQ(record != nullptr, clears > 0);
    if (record) {
        EXPECT_TRUE(std::regex_match(*record, kRecord)) << *record;
    }
    // Only clears write the log, its count and the clear count: one event, so they agree.
    int lines = 0;
    if (const std::string* log = Value(stored, "PlayLogs", "string")) {
        EXPECT_TRUE(log->empty() || log->back() == '\n');
        std::istringstream text(*log);
        for (std::string line; std::getline(text, line); ++lines)
            EXPECT_TRUE(std::regex_match(line, kLogLine)) << line;
    }
    EXPECT_EQ(lines, clears);
    EXPECT_EQ(IntOr0(stored, "TheNumberOfPlayLogs"), clears);
    // A reward stores the cooldown and the skipped level together.
    const std::string* skipped = Value(stored, "SkippedLevels", "string");
    EXPECT_EQ(skipped != nullptr,
              Value(stored, "NextAvilabelTimeToShowRewardAD", "string") != nullptr);
}

// Nothing stored before a run goes missing in it.
void ExpectKept(const Stored& before, const Stored& after) {
    for (const auto& [key, kinds] : before)
        for (const auto& [kind, text] : kinds)
            EXPECT_NE(Value(after, key, kind), nullptr) << key << " " << kind << " was lost";
}

int Events(const fs::path& trace, const std::string& type) {
    return fs::exists(trace) ? static_cast<int>(TraceEvents(trace, type).size()) : 0;
}

int Loads(const fs::path& trace, const std::string& scene) {
    if (!fs::exists(trace)) return 0;
    int loads = 0;
    for (const auto& event : TraceEvents(trace, "scene-loaded")) loads += event["scene"] == scene;
    return loads;
}

// What a player does between kills, each a run of its own.
enum class Session { ClearsAndDeaths, Reward, SettingsCommand };

const StoredSettings kHard = {{"Difficulty", "int", "1"}};  // the solution's difficulty

// Level_1 cleared by its solution and lost by waiting, in turn, each time retried from the panel.
class Sessions {
public:
    explicit Sessions(const ScratchDir& dir) : dir_(dir) {
        const RetryCycle clear = MeasureRetryCycle(dir, "Level_1", ReadText(kSolution),
                                                   kClearRetryAt, "BtRetryOfPanelClear", kHard);
        // Past the first level's how-to-play panel, the ball falls onto the needles.
        const RetryCycle death =
            MeasureRetryCycle(dir, "Level_1", kOk, kDeathRetryAt, "BtRetryOfPanelDeath", kHard);
        // As many rounds as the build plays in about kSessionSeconds, so a sanitizer build's
        // slower runs take no longer.
        const double roundWallSeconds =
            death.wallPerPlayedSecond * (clear.frames + death.frames) / 60.0;
        const int rounds = std::clamp(static_cast<int>(kSessionSeconds / roundWallSeconds), 2, 30);
        dir_.Write("cycles.txt", RepeatedCycles({clear, death}, rounds, cyclesSeconds_));
        dir_.Write("reward.txt", kOk + At(9, "click BtWantSkipOnDeathPanel") +
                                     At(9.5, "click BtYesToSkipOnPanelWantSkip") +
                                     At(10, "ad reward"));
    }

    std::vector<std::string> Args(Session session, const fs::path& data, const fs::path& trace,
                                  int number) const {
        const std::string dataDir = data.string();
        switch (session) {
            case Session::ClearsAndDeaths:
                return {"--headless",
                        "--scene",
                        "Level_1",
                        "--data",
                        dataDir,
                        "--script",
                        (dir_ / "cycles.txt").string(),
                        "--seconds",
                        std::to_string(cyclesSeconds_),
                        "--trace",
                        trace.string()};
            case Session::Reward:
                // Each reward run four hours after the last, so the cooldown is over.
                return {"--headless",    "--platform", "android",
                        "--scene",       "Level_1",    "--data",
                        dataDir,         "--script",   (dir_ / "reward.txt").string(),
                        "--seconds",     "11",         "--clock",
                        ClockAt(number), "--trace",    trace.string()};
            case Session::SettingsCommand:
                return {"settings", "set",  "StageSelectInitialPosX", "int", std::to_string(number),
                        "--data",   dataDir};
        }
        return {};
    }

private:
    static std::string ClockAt(int number) {
        const int days = number / 6;
        const int hours = number % 6 * 4;
        char text[32];
        std::snprintf(text, sizeof text, "2026-%02d-%02dT%02d:00:00", 1 + days / 28, 1 + days % 28,
                      hours);
        return text;
    }

    // The first level opens with the how-to-play panel, which holds it until its OK.
    static inline const std::string kOk = At(0.1, "click BtOnOffPanelHowToPlay");
    static constexpr double kSessionSeconds = 0.3;
    // Mid-frame, long after the buttons open.
    static constexpr double kClearRetryAt = 10 + 0.5 / 60;
    static constexpr double kDeathRetryAt = 6 + 0.5 / 60;

    const ScratchDir& dir_;
    double cyclesSeconds_ = 0;
};

TEST(CrashSafety, KilledAtRandomMomentsOfPlayTheStoredSettingsStayWhole) {
    // A run that ends before its kill does not count; the runs go on until this many were
    // killed.
    constexpr int kKills = 110;
    constexpr int kMostRuns = 300;
    ScratchDir dir;
    const Sessions sessions(dir);
    const fs::path data = fs::absolute(dir / "data");
    Store(data.string(), kHard);

    // How many steps (file changes in the data folder) each session takes when nothing stops
    // it, so the kills land all through it whatever the machine's load; and that it plays what
    // it is meant to. Between two steps the disk holds the same, so a kill before a step stands
    // for a kill at any moment since the last.
    const std::vector<Session> kinds = {Session::ClearsAndDeaths, Session::Reward,
                                        Session::SettingsCommand};
    std::map<Session, long> steps;
    for (Session kind : kinds) {
        const fs::path scratch = fs::absolute(dir / "timing");
        const fs::path trace = dir / "timing.jsonl";
        const fs::path counted = dir / "timing-steps.txt";
        fs::remove_all(scratch);
        fs::remove(trace);
        Store(scratch.string(), kHard);
        const RunResult run = RunDeflect(
            sessions.Args(kind, scratch, trace, 0),
            {{"LD_PRELOAD=" DEFLECT_KILL_SWITCH, "DEFLECT_KILL_FOLDER=" + scratch.string(),
              "DEFLECT_KILL_COUNTS=" + counted.string()}});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        steps[kind] = std::stol(ReadText(counted));
        ASSERT_GT(steps[kind], 0);
        if (kind == Session::ClearsAndDeaths) {
            EXPECT_GE(Events(trace, "clear"), 2);
            EXPECT_EQ(Events(trace, "clear"), Events(trace, "death"));
        } else if (kind == Session::Reward) {
            EXPECT_EQ(Loads(trace, "Level_2"), 1) << "the reward skips the level";
        }
    }

    std::mt19937 random(20261224);  // the same kills on every run of the test
    Stored before = ReadStore(data);
    int killed = 0;
    int clears = 0;
    for (int kill = 0; killed < kKills && kill < kMostRuns; ++kill) {
        const Session kind = kinds[random() % 3 == 0 ? random() % 3 : 0];
        const fs::path trace = dir / "kill.jsonl";
        fs::remove(trace);
        const long at = std::uniform_int_distribution<long>(1, steps[kind])(random);
        SCOPED_TRACE("kill " + std::to_string(kill) + " before step " + std::to_string(at));
        const RunResult run =
            RunDeflect(sessions.Args(kind, data, trace, kill),
                       {{"LD_PRELOAD=" DEFLECT_KILL_SWITCH, "DEFLECT_KILL_FOLDER=" + data.string(),
                         "DEFLECT_KILL_AT=" + std::to_string(at)}});
        killed += run.killed;
        if (!run.killed) {
            EXPECT_EQ(run.exitCode, 0) << run.err;
        }

        const Stored after = ReadStore(data);
        ExpectWhole(data, after);
        ExpectKept(before, after);
        // The clear and death events are traced once their writes are stored.
        const int cleared = Events(trace, "clear");
        clears += cleared;
        const int stored = IntOr0(after, "TheCountOfClear") - IntOr0(before, "TheCountOfClear");
        EXPECT_GE(stored, cleared);
        EXPECT_LE(stored, cleared + 1);
        if (Events(trace, "death") > 0) {
            EXPECT_NE(Value(after, "WhetherUserPlayedMoreThanOnce", "bool"), nullptr);
        }
        const int skips = Entries(Value(after, "SkippedLevels", "string")) -
                          Entries(Value(before, "SkippedLevels", "string"));
        EXPECT_GE(skips, Loads(trace, "Level_2"));
        EXPECT_LE(skips, 1);
        if (kind == Session::SettingsCommand && !run.killed) {
            EXPECT_EQ(IntOr0(after, "StageSelectInitialPosX"), kill);
        }
        if (::testing::Test::HasFailure()) break;
        before = after;
    }
    EXPECT_EQ(killed, kKills);
    EXPECT_GT(clears, 0) << "the kills land after clears too, not only before";
}

// A first run makes the key in a file of its own and makes its bytes durable before it gives
// the file its name, then makes the name durable: a power cut at any moment leaves no key file
// or a whole one, never a named file whose bytes never reached the disk.
TEST(CrashSafety, TheKeysBytesReachTheDiskBeforeItsName) {
    ScratchDir dir;
    const fs::path data = fs::absolute(dir / "data");
    const fs::path log = dir / "steps.txt";
    const RunResult run =
        RunDeflect({"settings", "list", "--data", data.string()},
                   {{"LD_PRELOAD=" DEFLECT_KILL_SWITCH, "DEFLECT_KILL_FOLDER=" + data.string(),
                     "DEFLECT_KILL_LOG=" + log.string()}});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> steps;
    std::istringstream lines(ReadText(log));
    for (std::string line; std::getline(lines, line);) steps.push_back(line);
    const auto first = [&steps](const std::string& step) {
        return std::find(steps.begin(), steps.end(), step) - steps.begin();
    };
    const std::string key = (data / "settings.key").string();
    const auto named = first("link " + key);
    ASSERT_LT(named, static_cast<long>(steps.size())) << "the key is placed by a link";
    // The temporary file the name is given to: the one opened last before the link.
    std::string temporary;
    for (long i = 0; i < named; ++i)
        if (steps[i].starts_with("open " + key + ".new-")) temporary = steps[i].substr(5);
    ASSERT_FALSE(temporary.empty()) << ReadText(log);
    EXPECT_LT(first("write " + temporary), first("fsync " + temporary));
    EXPECT_LT(first("fsync " + temporary), named) << "durable before it is named";
    const auto folderSynced =
        std::find(steps.begin() + named, steps.end(), "fsync " + data.string());
    EXPECT_NE(folderSynced, steps.end()) << "and the name made durable after";
}

// Each run dies just before one more of its file writes, from the first (the data folder made on
// a first run) to the last, so every step of making the key, making the database and storing
// each event is a moment of the kill.
TEST(CrashSafety, KilledBeforeAnyOfItsWritesARunLeavesADataFolderThatOpensWhole) {
    ScratchDir dir;
    // Past the first level's how-to-play panel, the ball falls onto the needles.
    dir.Write("ok.txt", At(0.1, "click BtOnOffPanelHowToPlay"));
    const struct {
        const char* what;
        std::vector<std::string> args;  // after the data folder
        bool prepared;                  // kHard stored first, so the solution clears
    } phases[] = {
        {"a first run that dies in Level_1",
         {"--headless", "--scene", "Level_1", "--script", (dir / "ok.txt").string(), "--seconds",
          "6"},
         false},
        {"a run that clears Level_1",
         {"--headless", "--scene", "Level_1", "--script", kSolution.string(), "--seconds", "6"},
         true},
    };
    for (const auto& phase : phases) {
        SCOPED_TRACE(phase.what);
        int steps = 0;
        for (int at = 1;; ++at) {
            const fs::path data = fs::absolute(dir / "data");
            fs::remove_all(data);
            if (phase.prepared) Store(data.string(), kHard);
            const Stored before = phase.prepared ? ReadStore(data) : Stored{};
            const fs::path trace = dir / "t.jsonl";
            fs::remove(trace);
            std::vector<std::string> args = {"--data", data.string(), "--trace", trace.string()};
            args.insert(args.end(), phase.args.begin(), phase.args.end());
            const RunResult run = RunDeflect(
                args, {{"LD_PRELOAD=" DEFLECT_KILL_SWITCH, "DEFLECT_KILL_FOLDER=" + data.string(),
                        "DEFLECT_KILL_AT=" + std::to_string(at)}});
            if (!run.killed) {
                EXPECT_EQ(run.exitCode, 0) << run.err;
                break;
            }
            ++steps;
            SCOPED_TRACE("killed before write " + std::to_string(at));
            const fs::path key = data / "settings.key";
            if (fs::exists(key)) {
                EXPECT_EQ(fs::file_size(key), 32u) << "whole or absent";
            }
            const Stored after = ReadStore(data);
            ExpectWhole(data, after);
            ExpectKept(before, after);
            EXPECT_GE(IntOr0(after, "TheCountOfClear"), Events(trace, "clear"));
            if (Events(trace, "death") > 0) {
                EXPECT_NE(Value(after, "WhetherUserPlayedMoreThanOnce", "bool"), nullptr);
            }
            if (::testing::Test::HasFailure() || at > 500) return;
        }
        EXPECT_GT(steps, 5) << "the run writes to the data folder";
    }
}

}  // namespace
}  // namespace deflect::testing
