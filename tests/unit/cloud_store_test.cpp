/*
 * Checks that a cloud file which cannot be used is moved aside byte for byte, with one log line
 * naming its new place, and that the store then works from empty. One healthy file is built first,
 * and each damage is written in a fresh folder before a store is opened on it.
 */
#include "platform/emulated/cloud_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/log/log.h"
#include "tests/support/settings_files.h"
#include "tests/support/temp_folder.h"

namespace deflect {
namespace {

namespace fs = std::filesystem;

class CloudStoreTest : public ::testing::Test {
protected:
    // The log is shared by the whole process, so it is cleared on both sides of a test.
    void SetUp() override { Log::Reset(); }
    void TearDown() override { Log::Reset(); }
    fs::path File() const { return folder_ / CloudStore::kFileName; }

    const testing::TempFolder temp_{"deflect-cloud"};
    const fs::path folder_ = temp_.path();
};

TEST_F(CloudStoreTest, ADamagedCloudIsSetAsideAndAnEmptyOneStarted) {
    {
        // The inner scope closes the store before its file is read. 20000 bytes spread the saved
        // game over several 4096-byte pages.
        CloudStore cloud(File());
        cloud.WriteSavedGame("BasicLevelSaveData", std::string(20000, 'S'));
    }
    const struct {
        const char* what;
        std::string bytes;
    } damages[] = {
        {"text", "not a database"},
        {"a page of the saved game overwritten",
         [&] {
             // Overwrites bytes 8192 to 12287, leaving the start of the file intact.
             std::string bytes = testing::ReadBytes(File());
             bytes.replace(2 * 4096, 4096, std::string(4096, '\xff'));
             return bytes;
         }()},
    };
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.what);
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        testing::WriteBytes(File(), damage.bytes);
        Log::Reset();

        std::unique_ptr<CloudStore> cloud;
        ASSERT_NO_THROW(cloud = std::make_unique<CloudStore>(File()));
        EXPECT_TRUE(cloud->SavedGameNames().empty());
        cloud->WriteSavedGame("PlayLogs", "a line");
        EXPECT_EQ(cloud->ReadSavedGame("PlayLogs"), "a line");
        const auto aside = testing::FilesStartingWith(folder_, "cloud-unreadable-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(testing::ReadBytes(aside[0]) == damage.bytes);
        ASSERT_EQ(Log::Lines().size(), 1u);
        EXPECT_NE(Log::Lines()[0].find("moved it to " + aside[0].string()), std::string::npos);
    }
}

}  // namespace
}  // namespace deflect
