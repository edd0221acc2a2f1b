/*
 * Runs ParseCommandLine on lists of words and checks the resulting mode, run options and settings
 * words, or the one-line message of the UsageError. The fixture supplies the program name, a
 * stream that catches the help text and a made-up environment, so results do not depend on the
 * machine's own variables. Separate tests cover how DefaultDataDir picks the data folder from that
 * environment.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace deflect {
namespace {

// Behaves like getenv: an unset name gives a null pointer, while a name set to nothing gives an
// empty string. The returned pointer leads into the map held by the function object and is valid
// as long as that object keeps it.
GetEnv Environment(std::map<std::string, std::string> values) {
    return [values = std::move(values)](const char* name) -> const char* {
        const auto found = values.find(name);
        return found == values.end() ? nullptr : found->second.c_str();
    };
}

class CommandLineTest : public ::testing::Test {
protected:
    CommandLine Parse(std::vector<std::string> words) {
        // A real argv starts with the program's name, so one is put in front. It goes in before
        // the pointers are taken, because inserting could move the strings they point to.
        words.insert(words.begin(), "deflect");
        std::vector<const char*> argv;
        for (const std::string& word : words) argv.push_back(word.c_str());
        return ParseCommandLine(static_cast<int>(argv.size()), argv.data(), help, environment);
    }
    // Returns the message, or "no error" when the words are accepted, so a comparison fails with
    // readable text. Exceptions of other types pass through and fail the test.
    std::string Error(std::vector<std::string> words) {
        try {
            Parse(std::move(words));
        } catch (const UsageError& error) {
            return error.what();
        }
        return "no error";
    }

    std::ostringstream help;
    // HOME is the one variable set, so the default data folder comes from it.
    GetEnv environment = Environment({{"HOME", "/home/ann"}});
};

TEST_F(CommandLineTest, ReadsEveryRunOption) {
    // Every value differs from what the option has when it is left out, so an ignored option shows
    // up below.
    const CommandLine command = Parse({"--headless",
                                       "--scene",
                                       "Level_3",
                                       "--data",
                                       "/tmp/d",
                                       "--platform",
                                       "android",
                                       "--config",
                                       "c.toml",
                                       "--server",
                                       "https://scores.example.org",
                                       "--script",
                                       "s.txt",
                                       "--seconds",
                                       "2.5",
                                       "--seed",
                                       "42",
                                       "--clock",
                                       "2026-12-22T20:55:00",
                                       "--dump",
                                       "d.json",
                                       "--trace",
                                       "t.jsonl",
                                       "--screenshot",
                                       "p.png"});
    EXPECT_EQ(command.mode, CommandLine::Mode::Run);
    const RunOptions& run = command.run;
    EXPECT_TRUE(run.headless);
    EXPECT_EQ(run.sceneName, "Level_3");
    EXPECT_EQ(run.dataDir, "/tmp/d");
    EXPECT_EQ(run.platform, "android");
    EXPECT_EQ(run.configFile, "c.toml");
    EXPECT_EQ(run.server, "https://scores.example.org");
    EXPECT_EQ(run.scriptFile, "s.txt");
    EXPECT_EQ(run.seconds, 2.5);
    EXPECT_EQ(run.seed, 42u);
    EXPECT_EQ(run.clock, LocalClock::ParseIso("2026-12-22T20:55:00"));
    EXPECT_EQ(run.dumpFile, "d.json");
    EXPECT_EQ(run.traceFile, "t.jsonl");
    EXPECT_EQ(run.screenshotFile, "p.png");
}

TEST_F(CommandLineTest, NothingGivenLeavesTheDefaults) {
    const RunOptions run = Parse({}).run;
    EXPECT_FALSE(run.headless);
    EXPECT_TRUE(run.sceneName.empty());
    EXPECT_TRUE(run.sceneFile.empty());
    EXPECT_EQ(run.dataDir, "/home/ann/.local/share/deflect");
    // These four are optional values that stay empty, which keeps "not given" apart from a given
    // value.
    EXPECT_FALSE(run.platform || run.seconds || run.seed || run.clock);
}

TEST_F(CommandLineTest, SettingsWordsAndDataGoToTheSettingsCommand) {
    // The -5 begins like an option, and it has to arrive as a plain word wherever --data stands.
    const std::vector<std::string> negative = {"set", "Score", "int", "-5"};
    const struct {
        std::vector<std::string> words;
        std::vector<std::string> settingsArgs;
    } cases[] = {
        {{"settings", "set", "Score", "int", "-5", "--data", "/tmp/d"}, negative},
        {{"settings", "--data", "/tmp/d", "set", "Score", "int", "-5"}, negative},
        {{"--data", "/tmp/d", "settings", "set", "Score", "int", "-5"}, negative},
        {{"settings", "--data=/tmp/d", "set", "Score", "int", "-5"}, negative},
        // Values that look like options are still values.
        {{"settings", "--data", "/tmp/d", "set", "Name", "string", "-abc"},
         {"set", "Name", "string", "-abc"}},
        {{"settings", "set", "Fall", "float", "-inf", "--data", "/tmp/d"},
         {"set", "Fall", "float", "-inf"}},
        {{"settings", "--data", "/tmp/d", "set", "Name", "string", "--help"},
         {"set", "Name", "string", "--help"}},
        // After "--" even "--data" is a word.
        {{"settings", "--data", "/tmp/d", "--", "set", "Name", "string", "--data"},
         {"set", "Name", "string", "--data"}},
        {{"settings", "--data", "/tmp/d", "set", "Name", "string", "--", "-x"},
         {"set", "Name", "string", "-x"}},
    };
    // Wherever it stands, --data is taken out of the words and sets the folder. The "--" is
    // dropped as well, and it makes the words after it plain values, so the last row yields -x.
    for (const auto& c : cases) {
        const CommandLine command = Parse(c.words);
        EXPECT_EQ(command.mode, CommandLine::Mode::Settings);
        EXPECT_EQ(command.settingsArgs, c.settingsArgs);
        EXPECT_EQ(command.run.dataDir, "/tmp/d");
    }
}

// A watch plays on a data folder of its own unless one is given.
TEST_F(CommandLineTest, AWatchKeepsOffThePlayersDataUnlessToldWhere) {
    const CommandLine watch = Parse({"--watch", "Level_7"});
    EXPECT_EQ(watch.run.watchLevel, "Level_7");
    // HOME is set in this fixture, so the empty folder shows that a watch does not fall back to
    // the usual default.
    EXPECT_TRUE(watch.run.dataDir.empty());
    EXPECT_EQ(Parse({"--watch", "Level_7", "--data", "/tmp/d"}).run.dataDir, "/tmp/d");
}

TEST_F(CommandLineTest, HelpIsPrintedAndEndsTheRun) {
    // Help is no error: nothing is thrown, and the mode Done tells the caller that there is
    // nothing left to run.
    EXPECT_EQ(Parse({"--help"}).mode, CommandLine::Mode::Done);
    EXPECT_NE(help.str().find("--scene-file"), std::string::npos);
    EXPECT_EQ(Parse({"settings", "--help"}).mode, CommandLine::Mode::Done);
}

TEST_F(CommandLineTest, ASceneNamedSettingsIsNoSettingsCommand) {
    // The word after --scene is that option's value, so it does not select the settings command,
    // and --headless after it is still read as an option.
    const CommandLine command = Parse({"--scene", "settings", "--headless"});
    EXPECT_EQ(command.mode, CommandLine::Mode::Run);
    EXPECT_EQ(command.run.sceneName, "settings");
    EXPECT_TRUE(command.run.headless);
}

// A list of words that must be refused, with the complete message expected for it.
struct BadArguments {
    std::vector<std::string> words;
    std::string message;
};

class BadArgumentsTest : public CommandLineTest,
                         public ::testing::WithParamInterface<BadArguments> {};

TEST_P(BadArgumentsTest, GiveOneLine) {
    EXPECT_EQ(Error(GetParam().words), GetParam().message);
}

// The messages are compared in full, so changing a wording means changing it here too. Among the
// edges are 0 seconds, which is not positive, a seed of -1, which must not wrap round to a large
// number, and 30 February, which has the right form but is no date.
INSTANTIATE_TEST_SUITE_P(
    Words, BadArgumentsTest,
    ::testing::Values(
        BadArguments{{"--scene", "A", "--scene-file", "b.json"}, "--scene excludes --scene-file"},
        BadArguments{{"--platform", "ios"}, "--platform: ios not in {desktop,android}"},
        BadArguments{{"--seconds", "0"}, "--seconds: '0' is not a positive number of seconds"},
        BadArguments{{"--seconds", "soon"},
                     "--seconds: 'soon' is not a positive number of seconds"},
        BadArguments{{"--seed", "-1"}, "--seed: '-1' is not a seed from 0 to 2^64-1"},
        BadArguments{{"--clock", "2026-02-30T10:00"},
                     "--clock: '2026-02-30T10:00' is not a local time like 2026-12-22T20:55:00"},
        BadArguments{{"--watch", "Level_1", "--script", "s.txt"}, "--watch excludes --script"},
        BadArguments{{"--server", "http://scores.example.org"},
                     "--server: 'http://scores.example.org': plain http is only allowed to this "
                     "machine; use https://"},
        BadArguments{{"--server", "scores.example.org"},
                     "--server: 'scores.example.org' is not an http:// or https:// address"},
        BadArguments{{"--bogus"}, "The following argument was not expected: --bogus"},
        BadArguments{{"settings", "list", "--data"}, "--data needs a folder"}));

// The variables that are set, and the folder expected from them; a name left out of the map counts
// as unset.
struct DataCase {
    std::map<std::string, std::string> environment;
    std::string dataDir;
};

class DataDirTest : public ::testing::TestWithParam<DataCase> {};

TEST_P(DataDirTest, FollowsXdgThenHome) {
    EXPECT_EQ(DefaultDataDir(Environment(GetParam().environment)), GetParam().dataDir);
}

// XDG_DATA_HOME wins over HOME, giving /x/deflect. When it is set but empty it counts as unset, so
// the second row gives the same folder as the third.
INSTANTIATE_TEST_SUITE_P(
    Environments, DataDirTest,
    ::testing::Values(DataCase{{{"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}, "/x/deflect"},
                      DataCase{{{"XDG_DATA_HOME", ""}, {"HOME", "/h"}}, "/h/.local/share/deflect"},
                      DataCase{{{"HOME", "/h"}}, "/h/.local/share/deflect"}));

// With neither variable there is nothing to build a path from, and the call throws instead of
// returning some relative folder.
TEST(DataDirTest, NoHomeAtAllIsAUsageError) {
    EXPECT_THROW(DefaultDataDir(Environment({})), UsageError);
}

}  // namespace
}  // namespace deflect
