// A data folder as a crash, a failing disk or a curious player leaves it: the store opens every
// time, keeps what it can, sets aside what it cannot read and says so once.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/files/set_aside.h"
#include "platform/log/log.h"
#include "platform/sqlite_settings/key_file.h"
#include "platform/sqlite_settings/sqlite_settings_store.h"
#include "tests/support/settings_files.h"
#include "tests/support/temp_folder.h"

namespace deflect {
namespace {

namespace fs = std::filesystem;
using testing::FilesStartingWith;
using testing::ReadBytes;
using testing::WriteBytes;

constexpr int kSmallValues = 5;
// The tests turn page numbers into file offsets with this, so it must match the page size of the
// database the store creates.
constexpr std::size_t kPageSize = 4096;
const std::string kLongValue(20000, 'L');  // far more than a page: it overflows to later pages

int LinesWith(std::string_view needle) {
    int count = 0;
    // Adds 1 for each line that contains the text, however often it occurs within that line.
    for (const std::string& line : Log::Lines()) count += line.find(needle) != std::string::npos;
    return count;
}

std::string RandomBytes(std::size_t size, unsigned seed) {
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    return bytes;
}

class SettingsRecoveryTest : public ::testing::Test {
public:
    // Public because some tests call these from lambdas through a SettingsRecoveryTest reference,
    // and protected members cannot be reached that way from the derived test class.
    fs::path Database() const { return folder_ / SqliteSettingsStore::kDatabaseFileName; }
    fs::path KeyFile() const { return folder_ / SqliteSettingsStore::kKeyFileName; }

protected:
    // The log is shared by the whole process, so lines from another test would upset the exact
    // counts made here.
    void SetUp() override { Log::Reset(); }
    void TearDown() override { Log::Reset(); }

    std::unique_ptr<SqliteSettingsStore> Open() {
        return std::make_unique<SqliteSettingsStore>(folder_);
    }
    // The extension tells a database that was set aside from a key file that was, as both names
    // start the same way.
    std::vector<fs::path> Aside(const std::string& extension) const {
        std::vector<fs::path> files;
        for (const fs::path& file : FilesStartingWith(folder_, "settings-unreadable-"))
            if (file.extension() == extension) files.push_back(file);
        return files;
    }

    // Small values first, so they sit on the table's own page and the long one's tail on the
    // pages after it.
    void StoreSample() {
        // The store is closed when this returns, so the tests can then change the files without an
        // open connection in the way.
        auto store = Open();
        for (int i = 0; i < kSmallValues; ++i) store->SetInt("small" + std::to_string(i), 100 + i);
        store->SetString("long", kLongValue);
    }
    // Each value reads as itself or, lost, as its default: never as anything else.
    int SampleValuesKept(SqliteSettingsStore& store) {
        // Counts from 0 to 6: the five small values and the long one. The defaults -1 and "lost"
        // are never stored, so a lost value cannot pass for a kept one.
        int kept = 0;
        for (int i = 0; i < kSmallValues; ++i) {
            const int32_t value = store.GetInt("small" + std::to_string(i), -1);
            EXPECT_TRUE(value == 100 + i || value == -1) << value;
            kept += value == 100 + i;
        }
        const std::string text = store.GetString("long", "lost");
        EXPECT_TRUE(text == kLongValue || text == "lost");
        return kept + (text == kLongValue);
    }

    // Must stay above folder_, which is initialized from its path.
    const testing::TempFolder temp_{"deflect-recovery"};
    const fs::path folder_ = temp_.path();
};

struct Damage {
    const char* what;
    std::function<void(const fs::path& database)> apply;
};

TEST_F(SettingsRecoveryTest, ADamagedDatabaseIsSetAsideAndTheStoreStartsAfresh) {
    // The cuts hit different places: 100 bytes leave just SQLite's file header, while 6000 leave
    // the first page whole and 1904 bytes of the second.
    const Damage damages[] = {
        {"text in place of the file", [](const fs::path& db) { WriteBytes(db, "not a database"); }},
        {"random bytes", [](const fs::path& db) { WriteBytes(db, RandomBytes(8192, 7)); }},
        {"cut to 100 bytes", [](const fs::path& db) { fs::resize_file(db, 100); }},
        {"cut in the table's page", [](const fs::path& db) { fs::resize_file(db, 6000); }},
        {"header overwritten",
         [](const fs::path& db) {
             std::string bytes = ReadBytes(db);
             // The first 16 bytes are the signature by which SQLite recognizes its files.
             bytes.replace(0, 16, "0123456789abcdef");
             WriteBytes(db, bytes);
         }},
        {"a schema format SQLite does not know",
         [](const fs::path& db) {
             std::string bytes = ReadBytes(db);
             // Bytes 44 to 47 hold the schema format as a big-endian number. SQLite knows 1 to 4,
             // so 9 is refused. The length is passed because the text starts with zero bytes.
             bytes.replace(44, 4, std::string("\0\0\0\x09", 4));
             WriteBytes(db, bytes);
         }},
        {"a table of another shape",
         [](const fs::path& db) {
             // Still a sound SQLite file, but its table lacks the columns the store needs.
             testing::ExecSql(db, "DROP TABLE settings; CREATE TABLE settings (what TEXT)");
         }},
        {"table page overwritten",
         [](const fs::path& db) {
             std::string bytes = ReadBytes(db);
             bytes.replace(kPageSize, kPageSize, RandomBytes(kPageSize, 11));
             WriteBytes(db, bytes);
         }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        // Removes the files set aside in the round before as well, so the count of one below holds
        // for each kind of damage.
        fs::remove_all(folder_);
        StoreSample();
        damage.apply(Database());
        // Read before the store opens again, since opening moves this file away and puts a new one
        // in its place.
        const std::string damaged = ReadBytes(Database());
        Log::Reset();

        std::unique_ptr<SqliteSettingsStore> store;
        ASSERT_NO_THROW(store = Open());
        // The count is ignored because the kinds of damage differ in how much survives. The call
        // still checks that no value comes back altered.
        SampleValuesKept(*store);
        ASSERT_EQ(Aside(".sqlite3").size(), 1u);
        EXPECT_TRUE(ReadBytes(Aside(".sqlite3")[0]) == damaged) << "set aside as it was";
        ASSERT_EQ(Log::Lines().size(), 1u);
        EXPECT_EQ(Log::Lines()[0].find('\n'), std::string::npos) << "one line";
        EXPECT_EQ(LinesWith("moved it to " + Aside(".sqlite3")[0].string()), 1);

        store->SetInt("after", 1);
        // Closes the store first, so the next line reads the value from disk through a new one.
        store.reset();
        Log::Reset();
        EXPECT_EQ(Open()->GetInt("after"), 1) << "the fresh file works";
        EXPECT_TRUE(Log::Lines().empty());
    }
}

// A damaged database's journal and shared memory belong to it: they go aside with it, under its
// new name, and none of them is left beside the fresh store, where SQLite would take them for
// the fresh file's own.
TEST_F(SettingsRecoveryTest, ADatabaseSetAsideTakesItsJournalAndSharedMemoryWithIt) {
    StoreSample();
    const std::map<std::string, std::string> companions = {{"-wal", RandomBytes(4096, 21)},
                                                           {"-shm", RandomBytes(4096, 22)}};
    for (const auto& [suffix, bytes] : companions) WriteBytes(Database().string() + suffix, bytes);
    const std::string database = ReadBytes(Database());

    const fs::path aside = SetAside(Database(), "20260722T120501");
    EXPECT_TRUE(ReadBytes(aside) == database);
    for (const auto& [suffix, bytes] : companions) {
        SCOPED_TRACE(suffix);
        const fs::path moved = aside.string() + suffix;
        ASSERT_TRUE(fs::exists(moved));
        EXPECT_TRUE(ReadBytes(moved) == bytes) << "moved as it was";
        EXPECT_FALSE(fs::exists(Database().string() + suffix)) << "none left beside";
    }
}

// A later build's database may hold what this build would misread: it is refused, neither read
// nor set aside nor changed, so the later build still finds it whole.
TEST_F(SettingsRecoveryTest, ADatabaseOfALaterFormatIsRefusedAndLeftAsItIs) {
    StoreSample();
    testing::ExecSql(Database(), "PRAGMA user_version = 2");
    const std::string later = ReadBytes(Database());
    try {
        Open();
        FAIL() << "a database of a later format opened";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("format version 2"), std::string::npos)
            << error.what();
    }
    EXPECT_TRUE(ReadBytes(Database()) == later);
    EXPECT_TRUE(Aside(".sqlite3").empty());
}

TEST_F(SettingsRecoveryTest, WhatStillReadsOfADamagedDatabaseIsKept) {
    StoreSample();
    // The third page holds the start of the long value's tail, and the link to the rest.
    std::string bytes = ReadBytes(Database());
    // Overwrites bytes 8192 to 12287. The small values lie on the page before, so all five survive
    // and only the long one is lost.
    bytes.replace(2 * kPageSize, kPageSize, std::string(kPageSize, '\xff'));
    WriteBytes(Database(), bytes);
    auto store = Open();
    EXPECT_EQ(SampleValuesKept(*store), kSmallValues);
    EXPECT_EQ(store->GetString("long", "lost"), "lost");
    EXPECT_EQ(LinesWith("keeping the 5 value(s) that could still be read"), 1);
    store.reset();
    // The store made by Open() lives until the end of the whole statement, so the reference passed
    // on stays valid during the call.
    EXPECT_EQ(SampleValuesKept(*Open()), kSmallValues) << "kept in the fresh file";
    // Searches by prefix alone, so a journal file with any ending would be counted too.
    EXPECT_EQ(FilesStartingWith(folder_, "settings-unreadable-").size(), 1u)
        << "salvaging leaves no journal beside the file set aside";
}

TEST_F(SettingsRecoveryTest, ASetAsideFileIsNeverReplaced) {
    for (int time = 0; time < 3; ++time) {
        StoreSample();
        WriteBytes(Database(), "damaged " + std::to_string(time));
        // The returned store is dropped at once, which closes the fresh database that the next
        // round fills and damages again.
        Open();
    }
    const std::vector<fs::path> aside = Aside(".sqlite3");
    ASSERT_EQ(aside.size(), 3u) << "three damaged files within a second or two";
    // Comparing the contents, not just the number of files, shows that each damaged file survived
    // under its own name.
    std::set<std::string> contents;
    for (const fs::path& file : aside) contents.insert(ReadBytes(file));
    EXPECT_EQ(contents, (std::set<std::string>{"damaged 0", "damaged 1", "damaged 2"}));
}

// A database sealed under a key that is gone can never be read with a new one: it is set aside
// with its key (when there is one to keep), never mixed with new rows.
TEST_F(SettingsRecoveryTest, ADatabaseThatNoValueOfOpensIsSetAsideWithItsKey) {
    // A key of the right size stays in use even when it opens nothing, so only the emptied and
    // shortened ones are set aside. With the key deleted there is none to move.
    const struct {
        const char* what;
        std::function<void(const fs::path& key)> apply;
        bool keyAside;
    } cases[] = {
        {"key file deleted", [](const fs::path& key) { fs::remove(key); }, false},
        {"another key of the right size",
         [](const fs::path& key) { WriteBytes(key, RandomBytes(kSecretKeySize, 3)); }, false},
        {"key file emptied", [](const fs::path& key) { fs::resize_file(key, 0); }, true},
        {"key file cut short", [](const fs::path& key) { fs::resize_file(key, 31); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder_);
        StoreSample();
        const std::string sealed = ReadBytes(Database());
        c.apply(KeyFile());
        // Used only in the cases where the key is set aside; the other two never compare it.
        const std::string oldKey = ReadBytes(KeyFile());
        Log::Reset();

        std::unique_ptr<SqliteSettingsStore> store;
        ASSERT_NO_THROW(store = Open());
        EXPECT_EQ(SampleValuesKept(*store), 0);
        EXPECT_TRUE(store->List().empty());
        ASSERT_EQ(Aside(".sqlite3").size(), 1u);
        EXPECT_TRUE(ReadBytes(Aside(".sqlite3")[0]) == sealed);
        EXPECT_EQ(LinesWith("opens with the key file beside it"), 1);
        EXPECT_EQ(Aside(".key").size(), c.keyAside ? 1u : 0u);
        if (c.keyAside) {
            EXPECT_TRUE(ReadBytes(Aside(".key")[0]) == oldKey);
            EXPECT_EQ(LinesWith("moved it to " + Aside(".key")[0].string()), 1);
        }
        // One line for the database, and a second only when the key was moved as well.
        EXPECT_EQ(Log::Lines().size(), c.keyAside ? 2u : 1u);
        EXPECT_EQ(fs::file_size(KeyFile()), kSecretKeySize);
    }
}

// The first run dies between making the key file and filling it (as older builds could).
TEST_F(SettingsRecoveryTest, AKeyFileOfTheWrongSizeWithNoDatabaseIsSetAsideAndReplaced) {
    // Empty, one byte short and one byte long: a key that is too long is not cut to fit but
    // replaced like the others.
    for (std::size_t size : {std::size_t{0}, kSecretKeySize - 1, kSecretKeySize + 1}) {
        SCOPED_TRACE(size);
        fs::remove_all(folder_);
        // No store has run in this round, so the folder has to be made by hand before the key is
        // written.
        fs::create_directories(folder_);
        WriteBytes(KeyFile(), std::string(size, 'k'));
        Log::Reset();

        std::unique_ptr<SqliteSettingsStore> store;
        ASSERT_NO_THROW(store = Open());
        store->SetInt("lives", 3);
        store.reset();
        EXPECT_EQ(fs::file_size(KeyFile()), kSecretKeySize);
        ASSERT_EQ(Aside(".key").size(), 1u);
        EXPECT_EQ(ReadBytes(Aside(".key")[0]), std::string(size, 'k'));
        EXPECT_EQ(Log::Lines().size(), 1u);
        // Opening again shows that the new key reached the disk, since the value could not be read
        // without it.
        EXPECT_EQ(Open()->GetInt("lives"), 3);
        struct stat info {};
        ASSERT_EQ(stat(KeyFile().c_str(), &info), 0);
        // The mask leaves the permission bits: only the owner may read or write the new key.
        EXPECT_EQ(info.st_mode & 0777, 0600u);
    }
}

TEST_F(SettingsRecoveryTest, PlantedRowsBesideGoodOnesAreIgnoredAndTheFileKept) {
    StoreSample();
    // Two rows that the store never wrote: one of random blobs under kind 1, and one under kind 9
    // with single zero bytes. Neither opens with the key.
    testing::ExecSql(Database(),
                     "INSERT INTO settings VALUES (randomblob(32), 1, randomblob(60), "
                     "randomblob(60)), (randomblob(32), 9, x'00', x'00')");
    auto store = Open();
    // All six real values still open, which shows that the key fits the file, so nothing is set
    // aside and one log line covers both planted rows.
    EXPECT_EQ(SampleValuesKept(*store), kSmallValues + 1);
    EXPECT_TRUE(Aside(".sqlite3").empty());
    EXPECT_EQ(LinesWith("2 stored value(s)"), 1);
    EXPECT_EQ(Log::Lines().size(), 1u);
}

// Setting these aside would lose a good file for nothing: they are refused, the file kept.
TEST_F(SettingsRecoveryTest, AFileThatIsNotDamagedIsNeverSetAside) {
    // These lambdas take the fixture, not a path, because they differ in whether they change the
    // database or the key.
    const struct {
        const char* what;
        std::function<void(SettingsRecoveryTest&)> apply;
    } cases[] = {
        {"a newer format",
         [](SettingsRecoveryTest& t) {
             testing::ExecSql(t.Database(), "PRAGMA user_version = 9");
         }},
        {"a folder where the file should be",
         [](SettingsRecoveryTest& t) {
             // The file has to go first, as a folder cannot be created over it.
             fs::remove(t.Database());
             fs::create_directory(t.Database());
         }},
        {"a folder where the key should be",
         [](SettingsRecoveryTest& t) {
             fs::remove(t.KeyFile());
             fs::create_directory(t.KeyFile());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder_);
        StoreSample();
        c.apply(*this);
        // The constructor throws instead of starting afresh, and the check below confirms that
        // neither file was renamed on the way.
        EXPECT_THROW(Open(), std::runtime_error);
        EXPECT_TRUE(FilesStartingWith(folder_, "settings-unreadable-").empty());
    }
}

}  // namespace
}  // namespace deflect
