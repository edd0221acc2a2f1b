// The front-end controller's operations called directly, where no screen can reach them: off
// Android the cloud dialogs never open, so their confirmations only write their lines; a backup
// written by something else cannot be made through the game.

#include "game/front_end/ui_not_stage.h"

#include "game/front_end/restore_undo.h"

#include <gtest/gtest.h>

#include "game/rules/settings_keys.h"
#include "platform/emulated/emulated_game_services.h"
#include "platform/log/log.h"
#include "tests/support/settings_files.h"
#include "tests/support/test_world.h"

namespace deflect {
namespace {

TEST(UINotStageOffAndroid, EveryServiceAndCloudOperationOnlyWritesItsLine) {
    testing::TestWorld world;  // desktop
    world.WriteScene(
        "Page_Options",
        {{"objects", {{{"name", "UINotStage"}, {"components", {{{"type", "UINotStage"}}}}}}}});
    world.settings().SetString("SaveData", "stamp_1:A");
    world.Start("Page_Options");
    UINotStage& ui = world.Get<UINotStage>("UINotStage");
    const struct {
        void (UINotStage::*operation)();
        const char* line;
    } cases[] = {
        {&UINotStage::LogInGPGS,
         "안드로이드 플랫폼이 아니므로 GPGS에 로그인하는 코드를 실행하지 않았음."},
        {&UINotStage::OpenPanelCautionBeforeBackUp,
         "안드로이드 플랫폼이 아니므로, 데이터 백업 창을 열지 않음."},
        {&UINotStage::ClosePanelCautionBeforeBackUp,
         "안드로이드 플랫폼이 아니므로, 데이터 백업 창을 닫지 않음."},
        {&UINotStage::PlayGameCloudDataSave,
         "안드로이드 플랫폼이 아니므로 클라우드 데이터 저장을 하지 않았다."},
        {&UINotStage::OpenPanelCautionBeforeRestore,
         "안드로이드 플랫폼이 아니므로, Restore 창을 열지 않음."},
        {&UINotStage::PlayGameCloudDataLoad,
         "안드로이드 플랫폼이 아니므로 클라우드 데이터 로드를 하지 않았다."},
    };
    const size_t callsBefore = world.services().emulatedGameServices().Calls().size();
    const auto settingsBefore = world.settings().List().size();
    for (const auto& c : cases) {
        const size_t linesBefore = Log::Lines().size();
        (ui.*c.operation)();
        world.RunFrames(2);
        ASSERT_EQ(Log::Lines().size(), linesBefore + 1) << c.line;
        EXPECT_EQ(Log::Lines().back(), c.line);
    }
    EXPECT_EQ(world.services().emulatedGameServices().Calls().size(), callsBefore);
    EXPECT_EQ(world.settings().List().size(), settingsBefore);
    EXPECT_FALSE(ui.isWorkingWithCloud);
    // Signed out, off Android: the submission says nothing at all.
    const size_t lines = Log::Lines().size();
    ui.SubmitBestSurvivalModeScore();
    EXPECT_EQ(Log::Lines().size(), lines);
}

// A restore of saved games written straight into the emulated cloud.
class ForeignBackupTest : public ::testing::Test {
protected:
    ForeignBackupTest() : world(Android()) {
        nlohmann::json objects = nlohmann::json::array();
        for (const char* panel : {"PanelLoadingCloud", "PanelLoadingDataFromCloudIsDone",
                                  "PanelLoadingDataFromCloudIsFailed", "PanelCautionBeforeRestore"})
            objects.push_back({{"name", panel},
                               {"active", false},
                               {"components", {{{"type", "UiRect"}}, {{"type", "Panel"}}}}});
        objects.push_back(
            {{"name", "UINotStage"},
             {"components",
              {{{"type", "UINotStage"},
                {"panelLoadingCloud", "@PanelLoadingCloud"},
                {"panelLoadingDataFromCloudIsDone", "@PanelLoadingDataFromCloudIsDone"},
                {"panelLoadingDataFromCloudIsFailed", "@PanelLoadingDataFromCloudIsFailed"},
                {"panelCautionBeforeRestore", "@PanelCautionBeforeRestore"}}}}});
        world.WriteScene("Page_Options", {{"objects", objects}});
        SettingsStore& settings = world.settings();
        settings.SetString(keys::kSaveData, "local_1:A_2:A");
        settings.SetInt(keys::kBestSurvivalModeScore, 5000);
        settings.SetString(keys::kPlayLogs, "local\n");
        settings.SetInt(keys::kTheNumberOfPlayLogs, 1);
        world.Start("Page_Options");  // signs in
    }
    static Config Android() {
        Config config;
        config.platform = "android";
        return config;
    }
    void WriteSavedGame(const std::string& name, const std::string& text) {
        SavedGames& games = world.services().gameServices().savedGames();
        games.Open(name, DataSource::CacheOrNetwork, ConflictPolicy::LastKnownGood,
                   [&games, text](ServiceStatus, SavedGame game) { games.Write(game, text, {}); });
        world.RunFrames(2);
    }
    void Restore() {
        ui().OpenPanelCautionBeforeRestore();
        ui().PlayGameCloudDataLoad();
        world.RunFrames(8);
    }
    UINotStage& ui() { return world.Get<UINotStage>("UINotStage"); }
    bool Shown(const char* name) { return world.Object(name).ActiveSelf(); }

    testing::TestWorld world;
};

// The disk fills up in the middle of the restore's writes: none of them is stored, so the
// player is never left with the cloud's record beside the local play log.
TEST_F(ForeignBackupTest, ARestoreThatCannotBeStoredWholeStoresNothing) {
    WriteSavedGame("BasicLevelSaveData", "cloud_1:B_2:F");
    WriteSavedGame("BestSurvivalModeScore", "700");
    WriteSavedGame("PlayLogs", "cloud\n");
    WriteSavedGame("TheNumberOfPlayLogs", "1");
    const std::filesystem::path data = world.Root() / "data";
    // Room for what is kept for the undo, the record and the best score, and no more.
    testing::FillDiskAfter(data / SqliteSettingsStore::kDatabaseFileName, 7);
    Restore();
    EXPECT_EQ(world.settings().GetString(keys::kSaveData), "cloud_1:B_2:F") << "kept for the run";
    SqliteSettingsStore onDisk(data);
    EXPECT_EQ(onDisk.GetString(keys::kSaveData), "local_1:A_2:A");
    EXPECT_EQ(onDisk.GetInt(keys::kBestSurvivalModeScore), 5000);
    EXPECT_EQ(onDisk.GetString(keys::kPlayLogs), "local\n");
    EXPECT_EQ(onDisk.GetInt(keys::kTheNumberOfPlayLogs), 1);
    EXPECT_FALSE(CanUndoRestore(onDisk));
}

}  // namespace
}  // namespace deflect
