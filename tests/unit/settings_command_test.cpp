/*
 * Runs the settings command in-process on a temporary data folder and checks its exit status, its
 * output and its error text. Successive calls share nothing but that folder, so each one has to
 * find on disk what the earlier ones left. The statuses expected are 0 for success, 1 for a name
 * with nothing stored, 2 for bad arguments, 3 for a store that cannot be opened or written, and 4
 * when what is stored under the name cannot be read. Later tests damage the database file between
 * calls.
 */
#include "app/settings_command.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/settings/settings_store.h"
#include "tests/support/settings_files.h"

namespace deflect {
namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

class SettingsCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and
        // pattern holds the real folder name afterwards.
        std::string pattern = (fs::temp_directory_path() / "deflect-settings-cmd-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        // Only named here, not created, so a test can tell from its existence whether a command
        // touched the disk.
        dataDir_ = root_ / "data";
    }
    void TearDown() override { fs::remove_all(root_); }

    Outcome Run(const std::vector<std::string>& args) {
        std::ostringstream out;
        std::ostringstream err;
        int status = RunSettingsCommand(args, dataDir_, out, err);
        return {status, out.str(), err.str()};
    }

    fs::path root_;
    fs::path dataDir_;
};

// True when the text starts with the prefix and its first newline is also its last character.
// Empty text fails the prefix test before size() - 1 is evaluated.
bool IsOneMessageLine(const std::string& text) {
    return text.rfind("settings: ", 0) == 0 && text.find('\n') == text.size() - 1;
}

TEST_F(SettingsCommandTest, BadArgumentsExitTwoWithOneLineAndTouchNothing) {
    // Besides wrong argument counts, these hold values just outside what a kind accepts:
    // 2147483648 is one more than the largest 32-bit int, " 1" has a leading space, "0.5f" has a
    // trailing letter, and a bool must be 0 or 1, not "true". The last entry has a newline in the
    // verb, which must not split the error message in two.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"list", "extra"},
        {"get"},
        {"get", "a", "b"},
        {"get", ""},
        {"set", "k", "int"},
        {"set", "k", "int", "1", "2"},
        {"set", "", "int", "1"},
        {"set", "k", "long", "1"},
        {"set", "k", "int", "1.5"},
        {"set", "k", "int", "2147483648"},
        {"set", "k", "int", " 1"},
        {"set", "k", "float", "abc"},
        {"set", "k", "float", "0.5f"},
        {"set", "k", "float", "nan"},
        {"set", "k", "float", "inf"},
        {"set", "k", "float", "-inf"},
        {"set", "k", "bool", "true"},
        {"set", "k", "bool", ""},
        {"delete"},
        {"delete", "a", "b"},
        {"delete-all", "now"},
        {"unknown\nverb"},
    };
    for (const std::vector<std::string>& args : cases) {
        std::string shown;
        // Brackets make empty arguments and stray spaces visible in the trace.
        for (const std::string& arg : args) shown += "[" + arg + "]";
        SCOPED_TRACE(shown);
        Outcome outcome = Run(args);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.out, "");
        EXPECT_TRUE(IsOneMessageLine(outcome.err)) << outcome.err;
        // The folder's absence shows that arguments are checked before the store is opened.
        EXPECT_FALSE(fs::exists(dataDir_));
    }
}

// Each step is a separate run against the same data folder, as from a shell.
TEST_F(SettingsCommandTest, SessionOfGoodCommands) {
    struct Step {
        std::vector<std::string> args;
        int status;
        std::string out;
    };
    // A value is identified by name and kind together. Setting volume as a float and then as an
    // int leaves both, and get prints a line for each, while the second bool for muted replaces
    // the first. Numbers are stored by value, so "007" comes back as 7 and "0.50" as 0.5. A tab or
    // backslash inside a string is printed escaped, which keeps the tab-separated columns intact.
    // Delete removes every kind under the name and also succeeds when there is none.
    const std::vector<Step> steps = {
        {{"list"}, 0, ""},
        {{"get", "volume"}, 1, ""},
        {{"set", "volume", "float", "0.50"}, 0, ""},
        {{"set", "volume", "int", "007"}, 0, ""},
        {{"set", "name", "string", "Ada\tLovelace\\"}, 0, ""},
        {{"set", "muted", "bool", "1"}, 0, ""},
        {{"set", "muted", "bool", "0"}, 0, ""},
        {{"get", "volume"}, 0, "volume\tint\t7\nvolume\tfloat\t0.5\n"},
        {{"list"},
         0,
         "muted\tbool\t0\nname\tstring\tAda\\tLovelace\\\\\nvolume\tint\t7\nvolume\tfloat\t0.5\n"},
        {{"delete", "volume"}, 0, ""},
        {{"get", "volume"}, 1, ""},
        {{"delete", "volume"}, 0, ""},
        {{"get", "muted"}, 0, "muted\tbool\t0\n"},
        {{"delete-all"}, 0, ""},
        {{"list"}, 0, ""},
    };
    for (const Step& step : steps) {
        std::string shown;
        for (const std::string& arg : step.args) shown += "[" + arg + "]";
        SCOPED_TRACE(shown);
        Outcome outcome = Run(step.args);
        EXPECT_EQ(outcome.status, step.status);
        EXPECT_EQ(outcome.out, step.out);
        // Even the lookups that exit with 1 say nothing on the error stream.
        EXPECT_EQ(outcome.err, "");
    }
}

// Flips one bit in the middle of every stored value of the kind, in place, as a damaged disk
// might.
void TamperValues(const fs::path& database, SettingKind kind) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
    // Only rows of one kind are changed, so a test can damage the int under a name and leave the
    // string readable.
    const std::string sql = "UPDATE settings SET value = flipped(value) WHERE kind = " +
                            std::to_string(static_cast<int>(kind));
    const auto flipped = [](sqlite3_context* context, int, sqlite3_value** args) {
        const auto* bytes = static_cast<const unsigned char*>(sqlite3_value_blob(args[0]));
        std::string value(bytes, bytes + sqlite3_value_bytes(args[0]));
        // The length stays the same; just the lowest bit of the middle byte changes.
        value[value.size() / 2] ^= 1;
        // SQLITE_TRANSIENT makes SQLite copy the bytes before value is destroyed at the end of the
        // lambda.
        sqlite3_result_blob(context, value.data(), static_cast<int>(value.size()),
                            SQLITE_TRANSIENT);
    };
    // The function exists only on this connection, so it must be registered before the statement
    // that uses it runs.
    sqlite3_create_function(db, "flipped", 1, SQLITE_UTF8, nullptr, flipped, nullptr, nullptr);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    // Without a changed row the caller's checks would be made on undamaged data.
    EXPECT_GT(sqlite3_changes(db), 0);
    sqlite3_close(db);
}

TEST_F(SettingsCommandTest, GetNamesAValueThatCannotBeOpened) {
    ASSERT_EQ(Run({"set", "lives", "int", "3"}).status, 0);
    ASSERT_EQ(Run({"set", "lives", "string", "three"}).status, 0);
    const fs::path database = dataDir_ / "settings.sqlite3";
    TamperValues(database, SettingKind::Int);

    // One readable value is enough for status 0; the damaged int is reported on the error stream
    // beside it.
    Outcome outcome = Run({"get", "lives"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, "lives\tstring\tthree\n");
    EXPECT_TRUE(IsOneMessageLine(outcome.err)) << outcome.err;
    EXPECT_NE(outcome.err.find("the int stored under 'lives' cannot be opened"), std::string::npos)
        << outcome.err;

    // With the string damaged too, nothing under the name can be read and the status becomes 4.
    TamperValues(database, SettingKind::String);
    outcome = Run({"get", "lives"});
    EXPECT_EQ(outcome.status, 4);
    EXPECT_EQ(outcome.out, "");
    EXPECT_NE(outcome.err.find("the string stored under 'lives'"), std::string::npos);
    // A name that was never stored still gives 1, so damage and absence stay distinguishable.
    EXPECT_EQ(Run({"get", "nothing"}).status, 1);
}

TEST_F(SettingsCommandTest, ADamagedDatabaseIsReportedSetAsideAndWhatReadsIsListed) {
    ASSERT_EQ(Run({"set", "lives", "int", "3"}).status, 0);
    // 20000 bytes do not fit in one 4096-byte page, so SQLite spreads the value over several,
    // apart from the short one.
    ASSERT_EQ(Run({"set", "long", "string", std::string(20000, 'L')}).status, 0);
    const fs::path database = dataDir_ / "settings.sqlite3";
    std::string bytes = testing::ReadBytes(database);
    // Overwrites bytes 8192 to 12287, the third page, with the same number of bytes, so the pages
    // after it keep their place.
    bytes.replace(2 * 4096, 4096, std::string(4096, '\xff'));  // a page of the long value
    testing::WriteBytes(database, bytes);

    Outcome outcome = Run({"list"});
    EXPECT_EQ(outcome.status, 0);
    // The value outside the damaged page is still listed; the long one is gone.
    EXPECT_EQ(outcome.out, "lives\tint\t3\n");
    EXPECT_TRUE(IsOneMessageLine(outcome.err)) << outcome.err;
    EXPECT_NE(outcome.err.find("moved it to " + (dataDir_ / "settings-unreadable-").string()),
              std::string::npos)
        << outcome.err;
    EXPECT_EQ(Run({"list"}).err, "") << "said once";
}

TEST_F(SettingsCommandTest, AChangeThatDoesNotReachTheDiskExitsThree) {
    ASSERT_EQ(Run({"set", "lives", "int", "3"}).status, 0);
    // From here on, writes to the database fail as if the disk had no space left.
    testing::FillDiskAfter(dataDir_ / "settings.sqlite3", 0);
    Outcome outcome = Run({"set", "lives", "int", "4"});
    EXPECT_EQ(outcome.status, 3);
    EXPECT_TRUE(IsOneMessageLine(outcome.err)) << outcome.err;
    EXPECT_NE(outcome.err.find("database or disk is full"), std::string::npos) << outcome.err;
    // The failed change leaves the earlier value 3 in place.
    EXPECT_EQ(Run({"get", "lives"}).out, "lives\tint\t3\n");
}

TEST_F(SettingsCommandTest, StoreThatCannotOpenExitsThree) {
    // A regular file occupies the folder's path, so the store can neither create nor use a folder
    // there.
    std::ofstream(dataDir_) << "a file where the data folder should be";
    Outcome outcome = Run({"list"});
    EXPECT_EQ(outcome.status, 3);
    EXPECT_EQ(outcome.out, "");
    EXPECT_TRUE(IsOneMessageLine(outcome.err)) << outcome.err;
}

}  // namespace
}  // namespace deflect
