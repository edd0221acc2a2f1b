// The game started on a data folder as a failing disk, a crash of an older build or a curious
// player leaves it: it starts every time, keeps what it can, sets aside what it cannot read and
// says so once, and what is played on it is stored.

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/dump_reading.h"
#include "tests/support/run_deflect.h"
#include "tests/support/settings_files.h"

namespace deflect::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kSolution = fs::path(DEFLECT_SOURCE_DIR) / "scenes" / "solutions" / "Level_1.script";

int LogLinesWith(const nlohmann::json& dump, const std::string& needle) {
    int count = 0;
    for (const auto& line : dump["log"])
        count += line.get<std::string>().find(needle) != std::string::npos;
    return count;
}

struct DamagedFolder {
    const char* what;
    std::function<void(const fs::path& data)> damage;
    std::vector<std::string> setAside;  // "NAME-unreadable-STAMP.EXT" moved away: NAME.EXT
    int logLines;  // lines saying what was moved or could not be read; 0: some, each different
};

class DamagedDataTest : public ::testing::TestWithParam<DamagedFolder> {};

std::vector<fs::path> SetAside(const fs::path& data, const std::string& original) {
    const fs::path name(original);
    std::vector<fs::path> files;
    for (const fs::path& file : FilesStartingWith(data, name.stem().string() + "-unreadable-"))
        if (file.extension() == name.extension()) files.push_back(file);
    return files;
}

// The folder holds a clear (and all a first run stores); the damage is done; the game is then
// started on it, on the Android identity so the emulated cloud opens too, and the ball dies.
TEST_P(DamagedDataTest, TheGameStartsSaysSoOnceAndStoresWhatIsPlayed) {
    const DamagedFolder& c = GetParam();
    ScratchDir dir;
    const fs::path data = dir / "data";
    ASSERT_EQ(
        RunDeflect({"settings", "set", "Difficulty", "int", "1", "--data", data.string()}).exitCode,
        0);
    ASSERT_EQ(RunDeflect({"--headless", "--platform", "android", "--scene", "Level_1", "--data",
                          data.string(), "--script", kSolution.string(), "--seconds", "6"})
                  .exitCode,
              0);
    c.damage(data);

    // Past the how-to-play panel, the ball falls onto the needles.
    dir.Write("ok.txt", "at 0.1 click BtOnOffPanelHowToPlay\n");
    const RunResult run =
        RunDeflect({"--headless", "--platform", "android", "--scene", "Level_1", "--data",
                    data.string(), "--script", (dir / "ok.txt").string(), "--seconds", "8",
                    "--dump", (dir / "d.json").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const nlohmann::json dump = dir.ReadJson("d.json");
    for (const std::string& original : c.setAside) {
        const auto aside = SetAside(data, original);
        ASSERT_EQ(aside.size(), 1u) << original;
        EXPECT_EQ(LogLinesWith(dump, "moved it to " + aside[0].string()), 1) << dump["log"].dump();
    }
    std::set<std::string> said;
    for (const auto& line : dump["log"]) {
        const std::string text = line;
        if (text.starts_with("settings: ") || text.starts_with("emulated cloud ")) {
            EXPECT_TRUE(said.insert(text).second) << "said twice: " << text;
        }
    }
    if (c.logLines > 0) {
        EXPECT_EQ(said.size(), static_cast<std::size_t>(c.logLines)) << dump["log"].dump();
    } else {
        EXPECT_FALSE(said.empty());
    }

    const RunResult stored =
        RunDeflect({"settings", "get", "WhetherUserPlayedMoreThanOnce", "--data", data.string()});
    EXPECT_EQ(stored.exitCode, 0) << stored.err;
    EXPECT_EQ(stored.out, "WhetherUserPlayedMoreThanOnce\tbool\t1\n");
    EXPECT_EQ(stored.err, "") << "said once, by the game";
    EXPECT_EQ(IntegrityCheck(data / "settings.sqlite3"), "ok");
}

void Write(const fs::path& file, const std::string& bytes) {
    WriteBytes(file, bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, DamagedDataTest,
    ::testing::Values(
        DamagedFolder{
            "garbage database",
            [](const fs::path& data) { Write(data / "settings.sqlite3", std::string(8192, 'x')); },
            {"settings.sqlite3"},
            1},
        DamagedFolder{
            "database cut short",
            [](const fs::path& data) { fs::resize_file(data / "settings.sqlite3", 3000); },
            {"settings.sqlite3"},
            1},
        DamagedFolder{"empty key file",
                      [](const fs::path& data) { fs::resize_file(data / "settings.key", 0); },
                      {"settings.key", "settings.sqlite3"},
                      2},
        DamagedFolder{"key file missing",
                      [](const fs::path& data) { fs::remove(data / "settings.key"); },
                      {"settings.sqlite3"},
                      1},
        DamagedFolder{"a value tampered in place",
                      [](const fs::path& data) {
                          ExecSql(data / "settings.sqlite3",
                                  "UPDATE settings SET value = zeroblob(length(value)) "
                                  "WHERE kind = 1");
                      },
                      {},
                      0},
        DamagedFolder{
            "garbage emulated cloud",
            [](const fs::path& data) { Write(data / "cloud.sqlite3", "saved games, once"); },
            {"cloud.sqlite3"},
            1}),
    [](const ::testing::TestParamInfo<DamagedFolder>& info) {
        std::string name = info.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

}  // namespace
}  // namespace deflect::testing
