#pragma once
// The options page: before its first frame it shows the play log, the difficulty, the undo of a
// restore and the ghost switch. It opens the play log and data reset panels, resets all data and
// switches the ghost; its back key leads to the title while no panel and no cloud work is open.

#include "game/front_end/front_end_screen.h"

namespace deflect {

class UINotStage;

class OptionsPage final : public FrontEndScreen {
public:
    explicit OptionsPage(UINotStage& ui) : ui_(ui) {}

    void OnFirstFrame() override;
    void OnBackKey() override;

    void BtOnoffPanelResetData();
    void BtOnOffPanelPlayLogs();
    // The data reset: every stored value and ghost, the sign-in and the ad controller, and any
    // cloud work under way; the game starts again from its first scene.
    void BtKillAllSettings();
    void BtToggleGhost();
    // Debug controls only.
    void BtGoToPrototype1();
    void BtCheatAboutLevel27IsClear();

private:
    void ShowPlayLogsInStartInPage_Options();
    void ShowGhostSwitch();

    UINotStage& ui_;
};

}  // namespace deflect
