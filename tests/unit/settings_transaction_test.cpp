/*
 * Checks that writes made during a SettingsTransaction reach the database together when the
 * outermost one ends, or not at all. The fixture keeps one store open as the running program
 * would, and the tests open a second on the same folder to see what the file really holds. They
 * cover a normal end, a failed write and an exception.
 */
#include "platform/settings/settings_transaction.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/log/log.h"
#include "platform/sqlite_settings/sqlite_settings_store.h"
#include "tests/support/settings_files.h"
#include "tests/support/temp_folder.h"

namespace deflect {
namespace {

namespace fs = std::filesystem;

class SettingsTransactionTest : public ::testing::Test {
protected:
    void SetUp() override {
        store_ = Open();
        // Reset after opening, so that a test counts only its own lines.
        Log::Reset();
    }
    void TearDown() override {
        store_.reset();
        Log::Reset();
    }
    std::unique_ptr<SqliteSettingsStore> Open() {
        return std::make_unique<SqliteSettingsStore>(folder_);
    }
    fs::path Database() const { return folder_ / SqliteSettingsStore::kDatabaseFileName; }

    // Order matters: folder_ is built from temp_, and store_, declared last, is destroyed before
    // the folder.
    const testing::TempFolder temp_{"deflect-transaction"};
    const fs::path folder_ = temp_.path();
    std::unique_ptr<SqliteSettingsStore> store_;
};

TEST_F(SettingsTransactionTest, WritesReachTheDiskTogetherAtTheEnd) {
    {
        SettingsTransaction transaction(*store_);
        store_->SetString("SaveData", "record");
        store_->SetInt("TheCountOfClear", 3);
        {
            SettingsTransaction inner(*store_);  // joins the outer one
            store_->SetInt("TheNumberOfPlayLogs", 3);
        }
        EXPECT_EQ(store_->GetInt("TheCountOfClear"), 3) << "read back at once";
        // The inner transaction has ended by now, and its end must not have written anything.
        EXPECT_TRUE(Open()->List().empty()) << "nothing on disk before the end";
    }
    auto reopened = Open();
    EXPECT_EQ(reopened->GetString("SaveData"), "record");
    EXPECT_EQ(reopened->GetInt("TheCountOfClear"), 3);
    EXPECT_EQ(reopened->GetInt("TheNumberOfPlayLogs"), 3);
}

TEST_F(SettingsTransactionTest, OneFailedWriteKeepsEveryWriteOfTheEventOffTheDisk) {
    // Stored before the disk fills, so there is an old value to find afterwards.
    store_->SetString("SaveData", "before");
    testing::FillDiskAfter(Database(), 1);
    {
        SettingsTransaction transaction(*store_);
        store_->SetString("SaveData", "after");
        // This key was never stored, yet the deletion counts as one of the 3 changes in the log
        // line.
        store_->DeleteKey("Unrelated");
        store_->SetInt("TheCountOfClear", 4);
    }
    EXPECT_EQ(store_->GetInt("TheCountOfClear"), 4) << "the run carries on with the change";
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_NE(Log::Lines()[0].find("could not save the 3 change(s) of one event"),
              std::string::npos)
        << Log::Lines()[0];
    auto reopened = Open();
    EXPECT_EQ(reopened->GetString("SaveData"), "before");
    EXPECT_FALSE(reopened->HasKey("TheCountOfClear"));
}

TEST_F(SettingsTransactionTest, AnEventCutShortByAnExceptionStoresNothing) {
    try {
        // Unwinding destroys the transaction before the handler runs, and that end must drop the
        // write instead of storing it.
        SettingsTransaction transaction(*store_);
        store_->SetString("SaveData", "half");
        throw std::runtime_error("the event failed halfway");
    } catch (const std::runtime_error&) {
    }
    store_->SetInt("Later", 1);  // a write after the event is its own again
    auto reopened = Open();
    EXPECT_FALSE(reopened->HasKey("SaveData"));
    EXPECT_EQ(reopened->GetInt("Later"), 1);
}

}  // namespace
}  // namespace deflect
