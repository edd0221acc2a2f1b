// The front-end controller's operations called directly, where no screen can reach them: off
// Android the cloud dialogs never open, so their confirmations only write their lines.

#include "game/front_end/ui_not_stage.h"

#include <gtest/gtest.h>

#include "platform/emulated/emulated_game_services.h"
#include "platform/log.h"
#include "tests/support/test_world.h"

namespace deflect {
namespace {

TEST(UINotStageOffAndroid, EveryServiceAndCloudOperationOnlyWritesItsLine) {
    testing::TestWorld world;  // desktop
    world.WriteScene("Page_Options",
                     {{"objects", {{{"name", "UINotStage"},
                                    {"components", {{{"type", "UINotStage"}}}}}}}});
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

}  // namespace
}  // namespace deflect
