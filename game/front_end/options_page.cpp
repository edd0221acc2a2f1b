#include "game/front_end/options_page.h"

#include "content/scenes.h"
#include "game/front_end/panels.h"
#include "game/front_end/ui_not_stage.h"
#include "game/level_screen/difficulty.h"
#include "game/rules/ghost_files.h"
#include "game/rules/settings_keys.h"
#include "platform/engine/engine.h"
#include "platform/settings/settings_store.h"

namespace deflect {
namespace {
constexpr float kPlayLogLineHeight = 19;
}  // namespace

void OptionsPage::OnFirstFrame() {
    ShowPlayLogsInStartInPage_Options();
    // The options page has a difficulty button too, so its caption is shown here as well.
    ShowDifficultyImages(ui_.engine().settings().GetInt(keys::kDifficulty),
                         {ui_.imageTextNormal, ui_.imageTextHard, ui_.imageTextEasy});
    ui_.cloud().ShowUndoRestore();
    ShowGhostSwitch();
}

void OptionsPage::OnBackKey() {
    if (!ui_.onPanelPlayLogs && !ui_.onPanelResetData && !ui_.isWorkingWithCloud)
        ui_.BtGoToTitleScreenScene();
}

void OptionsPage::ShowPlayLogsInStartInPage_Options() {
    SettingsStore& settings = ui_.engine().settings();
    if (!settings.HasKey(keys::kPlayLogs)) {
        SetText(ui_.textPlayLogsReference, "No Play Logs.");
        return;
    }
    SetText(ui_.textPlayLogsReference, settings.GetString(keys::kPlayLogs));
    // The content keeps its width and grows down, one line's height a log line and one more.
    if (ui_.contentOfPanelPlayLogs)
        ui_.contentOfPanelPlayLogs->size.y =
            kPlayLogLineHeight *
            static_cast<float>(settings.GetInt(keys::kTheNumberOfPlayLogs) + 1);
}

void OptionsPage::BtOnoffPanelResetData() {
    Toggle(ui_.panelResetData, ui_.onPanelResetData);
}

void OptionsPage::BtOnOffPanelPlayLogs() {
    Toggle(ui_.panelPlayLogs, ui_.onPanelPlayLogs);
}

void OptionsPage::BtToggleGhost() {
    SettingsStore& settings = ui_.engine().settings();
    settings.SetBool(keys::kShowGhost, !settings.GetBool(keys::kShowGhost, true));
    ShowGhostSwitch();
}

void OptionsPage::ShowGhostSwitch() {
    SetText(ui_.textGhostSwitch,
            ui_.engine().settings().GetBool(keys::kShowGhost, true) ? "ON" : "OFF");
}

void OptionsPage::BtKillAllSettings() {
    Engine& engine = ui_.engine();
    // First, so no answer still on its way stores anything in the emptied store.
    ui_.cloud().End();
    engine.settings().DeleteAll();
    // The ghosts of best clears are part of what was played.
    ForgetGhosts(engine.dataDir());
    ui_.LogOutGPGS();
    if (GameObject* ads = engine.Find(AdMobManager::kObjectName)) engine.Destroy(*ads);
    engine.LoadScene(scenes::kInitialScene);
}

void OptionsPage::BtGoToPrototype1() {
    if (ui_.engine().config().debug.controls) ui_.engine().LoadScene(scenes::kPrototypeScene);
}

void OptionsPage::BtCheatAboutLevel27IsClear() {
    if (!ui_.engine().config().debug.controls) return;
    ui_.engine().settings().SetString(
        keys::kSaveData,
        "SaveData_1:A_2:A_3:B_4:A_5:A_6:B_7:A_8:A_9:A_10:A_11:A_12:F_13:F_14:F_15:F_16:F_17:F_18:"
        "F_19:F_20:F_21:F_22:F_23:F_24:F_25:F_26:F_27:B_28:F_29:F_30:F");
}

}  // namespace deflect
