/*
 * Checks the SQLite settings store through its own calls and through the files it leaves behind.
 * Each fixture test works in a fresh temporary folder, and many close the store and open another
 * on the same folder, so that what they read back must have come from disk. Others look past the
 * store at the raw bytes, the table rows, the log lines or the trace events. Log and trace are
 * static state shared by the tests, so the fixture clears both when a test ends. The last test
 * needs no store and covers the names of the kinds.
 */
#include "platform/sqlite_settings/sqlite_settings_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/log/trace.h"
#include "platform/sqlite_settings/key_file.h"
#include "platform/sqlite_settings/setting_cipher.h"

namespace deflect {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Counts lines, not occurrences: the comparison adds 0 or 1 for each line. An empty needle matches
// every line.
int CountLogLinesWith(std::string_view needle) {
    int count = 0;
    for (const std::string& line : Log::Lines()) count += line.find(needle) != std::string::npos;
    return count;
}

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's in place, so it needs a writable buffer that
        // outlives the call.
        std::string pattern = (fs::temp_directory_path() / "deflect-settings-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        folder_ = root_ / "data";  // not there yet: the store must create it
        Log::Reset();
    }
    void TearDown() override {
        // A sink may hold references to locals of the test body, which are gone by now, so it must
        // not stay installed.
        Trace::SetSink(nullptr);
        Log::Reset();
        fs::remove_all(root_);
    }

    // Each call makes a separate store on the same folder. To show that a value persists, a test
    // destroys the first store before opening the next.
    std::unique_ptr<SqliteSettingsStore> Open() {
        return std::make_unique<SqliteSettingsStore>(folder_);
    }
    fs::path KeyFile() const { return folder_ / SqliteSettingsStore::kKeyFileName; }
    fs::path DatabaseFile() const { return folder_ / SqliteSettingsStore::kDatabaseFileName; }

    // Searches every entry directly in the folder, so files SQLite keeps beside the database are
    // covered as well as the database and the key.
    bool FolderContains(std::string_view needle) const {
        for (const fs::directory_entry& entry : fs::directory_iterator(folder_)) {
            if (ReadFile(entry.path()).find(needle) != std::string::npos) return true;
        }
        return false;
    }

    fs::path root_;
    fs::path folder_;
};

// The first four reads pass no default and get the kind's zero value; the next four get the
// caller's. Reading with a default must not store it, hence the checks for an empty store at the
// end.
TEST_F(SettingsStoreTest, FreshStoreReadsDefaults) {
    auto store = Open();
    EXPECT_EQ(store->GetInt("lives"), 0);
    EXPECT_EQ(store->GetFloat("volume"), 0.0f);
    EXPECT_EQ(store->GetString("name"), "");
    EXPECT_FALSE(store->GetBool("muted"));
    EXPECT_EQ(store->GetInt("lives", 3), 3);
    EXPECT_EQ(store->GetFloat("volume", 0.5f), 0.5f);
    EXPECT_EQ(store->GetString("name", "Player"), "Player");
    EXPECT_TRUE(store->GetBool("muted", true));
    EXPECT_FALSE(store->HasKey("lives"));
    EXPECT_TRUE(store->List().empty());
}

TEST_F(SettingsStoreTest, KindsUnderOneKeyAreIndependent) {
    auto store = Open();
    store->SetString("k", "text");
    store->SetInt("k", -42);
    store->SetFloat("k", 2.5f);
    store->SetBool("k", true);
    // Replaces the -42 under the same key and kind, so the list below holds four entries, not
    // five.
    store->SetInt("k", 7);

    EXPECT_EQ(store->GetString("k"), "text");
    EXPECT_EQ(store->GetInt("k"), 7);
    EXPECT_EQ(store->GetFloat("k"), 2.5f);
    EXPECT_TRUE(store->GetBool("k"));
    std::vector<StoredSetting> listed = store->List();
    ASSERT_EQ(listed.size(), 4u);
    EXPECT_EQ(listed[1].kind, SettingKind::Int);
    EXPECT_EQ(listed[1].text, "7");
}

TEST_F(SettingsStoreTest, AnySingleKindMakesTheKeyPresent) {
    auto store = Open();
    store->SetString("s", "x");
    store->SetInt("i", 1);
    store->SetFloat("f", 1.0f);
    store->SetBool("b", false);
    for (const char* key : {"s", "i", "f", "b"}) EXPECT_TRUE(store->HasKey(key)) << key;
    // Presence is per key but reading is per kind: "s" holds only a string, so asking it for an
    // int gives the default.
    EXPECT_EQ(store->GetInt("s", 9), 9);
    EXPECT_EQ(store->GetString("i", "none"), "none");
    EXPECT_FALSE(store->HasKey("other"));
}

TEST_F(SettingsStoreTest, EmptyTextIsAStringButNoNumber) {
    auto store = Open();
    store->SetString("name", "");
    // WriteText stores the text as given under the kind, which lets a test plant a value that
    // SetInt would never write.
    store->WriteText("count", SettingKind::Int, "");
    EXPECT_EQ(store->GetString("name", "Player"), "");
    EXPECT_EQ(store->GetInt("count", 7), 7);
    EXPECT_TRUE(store->HasKey("name"));
}

TEST_F(SettingsStoreTest, ListIsOrderedByKeyThenKind) {
    auto store = Open();
    store->SetInt("b", 1);
    store->SetBool("a", true);
    store->SetString("a", "x");
    std::vector<StoredSetting> listed = store->List();
    ASSERT_EQ(listed.size(), 3u);
    // Key and kind name are joined for one comparison: "a" and "string" give "astring". String
    // comes before bool although the bool was written first and sorts first by name, so neither
    // write order nor the alphabet decides the order of kinds.
    EXPECT_EQ(listed[0].key + std::string(SettingKindName(listed[0].kind)), "astring");
    EXPECT_EQ(listed[1].key + std::string(SettingKindName(listed[1].kind)), "abool");
    EXPECT_EQ(listed[2].key + std::string(SettingKindName(listed[2].kind)), "bint");
}

TEST_F(SettingsStoreTest, DeleteKeyRemovesEveryKindOfThatKeyOnly) {
    {
        auto store = Open();
        store->SetInt("gone", 5);
        store->SetString("gone", "x");
        store->SetInt("kept", 6);
        store->DeleteKey("gone");
        EXPECT_FALSE(store->HasKey("gone"));
        EXPECT_EQ(store->GetInt("gone", -1), -1);
    }
    auto reopened = Open();
    EXPECT_FALSE(reopened->HasKey("gone"));
    EXPECT_EQ(reopened->GetString("gone", "fb"), "fb");
    EXPECT_EQ(reopened->GetInt("kept"), 6);
}

TEST_F(SettingsStoreTest, DeleteAllRemovesEverything) {
    {
        auto store = Open();
        store->SetInt("a", 1);
        store->SetBool("b", true);
        store->DeleteAll();
        EXPECT_FALSE(store->HasKey("a"));
        EXPECT_TRUE(store->List().empty());
    }
    auto reopened = Open();
    EXPECT_FALSE(reopened->HasKey("b"));
    EXPECT_TRUE(reopened->List().empty());
}

// Compares bits because -0.0f == 0.0f holds, and a lost sign would pass a plain float comparison.
// The bits also name the key: 1e-45f, the smallest subnormal, has the bit pattern 1 and is stored
// under "1".
TEST_F(SettingsStoreTest, FloatsRoundTripBitForBit) {
    const std::vector<float> floats = {0.1f,  1 / 3.f, 1e-7f,           3.4028235e38f,
                                       -0.0f, 0.7f,    1.17549435e-38f, 1e-45f};
    {
        auto store = Open();
        for (float value : floats)
            store->SetFloat(std::to_string(std::bit_cast<uint32_t>(value)), value);
    }
    auto reopened = Open();
    for (float value : floats) {
        float back = reopened->GetFloat(std::to_string(std::bit_cast<uint32_t>(value)), 99.0f);
        EXPECT_EQ(std::bit_cast<uint32_t>(back), std::bit_cast<uint32_t>(value)) << value;
    }
}

TEST_F(SettingsStoreTest, ValuesPersistAcrossReopen) {
    {
        auto store = Open();
        store->SetString("name", "Ada");
        store->SetInt("best", 2147483647);
        // Written as a subtraction because 2147483648 does not fit an int, so negating that
        // literal would give a wider type.
        store->SetInt("worst", -2147483647 - 1);
        store->SetFloat("volume", 0.25f);
        store->SetBool("muted", true);
    }
    auto reopened = Open();
    EXPECT_EQ(reopened->GetString("name"), "Ada");
    EXPECT_EQ(reopened->GetInt("best"), 2147483647);
    EXPECT_EQ(reopened->GetInt("worst"), -2147483647 - 1);
    EXPECT_EQ(reopened->GetFloat("volume"), 0.25f);
    EXPECT_TRUE(reopened->GetBool("muted"));
    EXPECT_EQ(reopened->List().size(), 5u);
}

// Parsing is strict: the whole text must be a value in range, with no spaces, plus sign or
// trailing characters. 2147483648 is one past the largest int32, and 1e99 is beyond float. All
// cases share one store and one key, yet each expects its own log line, so a new write must make
// the key reportable again.
TEST_F(SettingsStoreTest, UnparsableTextReadsAsTheDefaultAndIsReportedOnce) {
    struct Case {
        SettingKind kind;
        std::string text;
    };
    const std::vector<Case> cases = {
        {SettingKind::Int, "12abc"},      {SettingKind::Int, " 5"},
        {SettingKind::Int, "+5"},         {SettingKind::Int, "2147483648"},
        {SettingKind::Int, "1.0"},        {SettingKind::Int, ""},
        {SettingKind::Float, "1.5x"},     {SettingKind::Float, "1e99"},
        {SettingKind::Float, ""},         {SettingKind::Float, "nan"},
        {SettingKind::Float, "inf"},      {SettingKind::Float, "-inf"},
        {SettingKind::Float, "infinity"}, {SettingKind::Bool, "true"},
        {SettingKind::Bool, "2"},         {SettingKind::Bool, "1 "},
        {SettingKind::Bool, ""},
    };
    auto store = Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(SettingKindName(c.kind)) + " '" + c.text + "'");
        Log::Reset();
        store->WriteText("planted", c.kind, c.text);
        // The second read must give the default again without adding a log line.
        for (int read = 0; read < 2; ++read) {
            switch (c.kind) {
                case SettingKind::Int:
                    EXPECT_EQ(store->GetInt("planted", 77), 77);
                    break;
                case SettingKind::Float:
                    EXPECT_EQ(store->GetFloat("planted", 7.5f), 7.5f);
                    break;
                case SettingKind::Bool:
                    EXPECT_TRUE(store->GetBool("planted", true));
                    break;
                case SettingKind::String:
                    // Any text is a valid string, so no case uses this kind.
                    FAIL();
            }
        }
        // A value that cannot be parsed still counts as present.
        EXPECT_TRUE(store->HasKey("planted"));
        EXPECT_EQ(CountLogLinesWith("'planted'"), 1);
        // The log may name the key but not the stored text. Empty text is skipped because it would
        // be found in every line.
        if (!c.text.empty()) {
            EXPECT_EQ(CountLogLinesWith(c.text), 0);
        }
    }
}

// Rows are edited behind the store's back, as a player poking at the file might.
TEST_F(SettingsStoreTest, ValueMovedFromAnotherRowReadsAsTheDefault) {
    // sourceKind is the kind of the row copied from. In each statement ?1 and ?2 pick that row,
    // and ?3 and ?4 the row overwritten.
    struct Case {
        const char* what;
        const char* sql;
        SettingKind sourceKind;
    };
    const std::vector<Case> cases = {
        {"value of another key",
         "UPDATE settings SET value = (SELECT value FROM settings WHERE key_hash = ?1 AND kind = "
         "?2) WHERE key_hash = ?3 AND kind = ?4",
         SettingKind::Int},
        {"name and value of another key",
         "UPDATE settings SET (name, value) = (SELECT name, value FROM settings WHERE key_hash = "
         "?1 AND kind = ?2) WHERE key_hash = ?3 AND kind = ?4",
         SettingKind::Int},
        {"value of another kind of the same key",
         "UPDATE settings SET value = (SELECT value FROM settings WHERE key_hash = ?1 AND kind = "
         "?2) WHERE key_hash = ?3 AND kind = ?4",
         SettingKind::Float},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Float marks the one case that copies within a key, from the float of "target" to its
        // int. The Int cases copy from "source".
        bool sameKey = c.sourceKind != SettingKind::Int;
        {
            auto store = Open();
            // The folder and its key file carry over from the case before, so only the rows need
            // clearing.
            store->DeleteAll();
            store->SetInt("source", 1234567);
            store->SetFloat("target", 2.5f);
            store->SetInt("target", 7654321);
        }
        // The store has already made the key file, so this loads the same key and KeyHash gives
        // the hashes the rows are stored under.
        SettingCipher cipher(LoadOrCreateKeyFile(KeyFile()));
        Bytes source = cipher.KeyHash(sameKey ? "target" : "source");
        Bytes target = cipher.KeyHash("target");
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(DatabaseFile().c_str(), &db), SQLITE_OK);
        sqlite3_stmt* update = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, c.sql, -1, &update, nullptr), SQLITE_OK);
        // SQLITE_STATIC means SQLite does not copy the blob, so source and target must stay alive
        // and unchanged until the statement has run.
        sqlite3_bind_blob(update, 1, source.data(), static_cast<int>(source.size()), SQLITE_STATIC);
        sqlite3_bind_int(update, 2, static_cast<int>(c.sourceKind));
        sqlite3_bind_blob(update, 3, target.data(), static_cast<int>(target.size()), SQLITE_STATIC);
        sqlite3_bind_int(update, 4, static_cast<int>(SettingKind::Int));
        EXPECT_EQ(sqlite3_step(update), SQLITE_DONE);
        // An UPDATE that matches no row also ends in SQLITE_DONE; only the change count proves
        // that the row was altered.
        EXPECT_EQ(sqlite3_changes(db), 1);
        sqlite3_finalize(update);
        sqlite3_close(db);

        Log::Reset();
        auto store = Open();
        // Two failed reads, but one log line in all. The row copied from and the target's float
        // still read, so the damage stays with the one row.
        EXPECT_EQ(store->GetInt("target", -1), -1);
        EXPECT_EQ(store->GetInt("target", -1), -1);
        EXPECT_EQ(store->GetInt("source", -1), 1234567);
        EXPECT_EQ(store->GetFloat("target"), 2.5f);
        EXPECT_EQ(Log::Lines().size(), 1u);
        EXPECT_EQ(CountLogLinesWith("1234567"), 0);
        EXPECT_EQ(CountLogLinesWith("7654321"), 0);
    }
}

TEST_F(SettingsStoreTest, FilesHoldNoKeyNameOrValueInTheClear) {
    auto store = Open();
    store->SetString("TheCountOfClear", "SecretValue123");
    store->SetInt("TheIntOfClear", 987654321);
    ASSERT_TRUE(FolderContains("SQLite format 3"));  // the search does see the database
    const char* secrets[] = {"TheCountOfClear", "SecretValue123", "TheIntOfClear", "987654321"};
    for (const char* secret : secrets) EXPECT_FALSE(FolderContains(secret)) << secret;
    // Searched again after closing, since SQLite may move data between its files when the last
    // connection closes.
    store.reset();
    for (const char* secret : secrets) EXPECT_FALSE(FolderContains(secret)) << secret;
}

TEST_F(SettingsStoreTest, KeyFileIsOwnerOnlyAndKeptAcrossRuns) {
    // The temporary store is destroyed at the end of this statement, so the key file is examined
    // with no store open.
    Open();
    struct stat info {};
    ASSERT_EQ(stat(KeyFile().c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(fs::file_size(KeyFile()), kSecretKeySize);
    std::string key = ReadFile(KeyFile());
    Open();
    EXPECT_EQ(ReadFile(KeyFile()), key);
}

TEST_F(SettingsStoreTest, EveryWriteIsTraced) {
    std::vector<nlohmann::json> events;
    // Installed before the store opens, so the exact comparison below also shows that opening
    // traces no event.
    Trace::SetSink([&events](const nlohmann::json& event) { events.push_back(event); });
    auto store = Open();
    store->SetString("name", "Ada");
    store->SetInt("lives", -3);
    // Traced as "0.1", not as the longer decimal expansion of the nearest float.
    store->SetFloat("volume", 0.1f);
    store->SetBool("muted", true);
    store->SetString("SecretToken", "t0ken");
    const std::vector<nlohmann::json> expected = {
        {{"event", "setting"}, {"key", "name"}, {"kind", "string"}, {"value", "Ada"}},
        {{"event", "setting"}, {"key", "lives"}, {"kind", "int"}, {"value", "-3"}},
        {{"event", "setting"}, {"key", "volume"}, {"kind", "float"}, {"value", "0.1"}},
        {{"event", "setting"}, {"key", "muted"}, {"kind", "bool"}, {"value", "1"}},
        // A secret's value stays out of the trace.
        {{"event", "setting"}, {"key", "SecretToken"}, {"kind", "string"}, {"value", "(secret)"}},
    };
    EXPECT_EQ(events, expected);
    // Only the trace hides the value; the store still returns it whole.
    EXPECT_EQ(store->GetString("SecretToken"), "t0ken");
}

TEST(SettingKindTest, NamesRoundTrip) {
    for (SettingKind kind :
         {SettingKind::String, SettingKind::Int, SettingKind::Float, SettingKind::Bool}) {
        EXPECT_EQ(ParseSettingKind(SettingKindName(kind)), kind);
    }
    EXPECT_EQ(SettingKindName(SettingKind::Float), "float");
    // Names are case-sensitive, and an unknown or empty one gives nullopt rather than some default
    // kind.
    EXPECT_EQ(ParseSettingKind("Int"), std::nullopt);
    EXPECT_EQ(ParseSettingKind(""), std::nullopt);
}

}  // namespace
}  // namespace deflect
