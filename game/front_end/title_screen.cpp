/*
 * Carries out the title's button actions: the quit panels are toggled through objects and flags
 * that the controller owns, while the store page and quitting go to the engine's application.
 */
#include "game/front_end/title_screen.h"

#include <string>

#include "game/front_end/panels.h"
#include "game/front_end/ui_not_stage.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"

namespace deflect {

void TitleScreen::BtOnOffPanelQuitRequestingRatingApp() {
    Toggle(ui_.panelQuitRequestingRatingApp, ui_.onPanelQuitRequestingRatingApp);
}

void TitleScreen::BtOnOffPanelQuit() {
    Toggle(ui_.panelQuit, ui_.onPanelQuit);
}

void TitleScreen::BtGoToPlayStoreWebPage() {
    const std::string& page = ui_.engine().config().store.page;
    // With no page configured the button only writes a log line, and no empty address is opened.
    if (page.empty()) {
        Log::Write("no store page is configured ([store] page)");
        return;
    }
    ui_.engine().app().OpenAddress(page);
}

void TitleScreen::BtQuitApplication() {
    ui_.engine().app().Quit();
}

}  // namespace deflect
