#pragma once
// The title screen: its two quit panels (the one asking for a rating first), the store page and
// quitting. Its back key toggles the panel that asks for a rating.

#include "game/front_end/front_end_screen.h"

namespace deflect {

class UINotStage;

class TitleScreen final : public FrontEndScreen {
public:
    explicit TitleScreen(UINotStage& ui) : ui_(ui) {}

    void OnBackKey() override { BtOnOffPanelQuitRequestingRatingApp(); }

    void BtOnOffPanelQuitRequestingRatingApp();
    void BtOnOffPanelQuit();
    void BtGoToPlayStoreWebPage();
    void BtQuitApplication();

private:
    UINotStage& ui_;
};

}  // namespace deflect
