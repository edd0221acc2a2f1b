/*
 * Runs the offer to skip a level for a rewarded ad. Opening the panel sets a flag on the UI
 * manager, and while it is set a per-frame call writes the cooldown on the yes button and locks or
 * frees it. Pressing yes posts the request and hands over to the ad manager.
 */
#include "game/level_screen/reward_ad_skip.h"

#include <chrono>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "game/level_screen/ui_manager.h"
#include "game/services/reward_ad_cooldown.h"
#include "game/services/telemetry.h"
#include "platform/engine/engine.h"

namespace deflect {
namespace {
// Hours within the day, minutes and seconds, without leading zeros: 2:5:9.
std::string CooldownText(LocalClock::Duration left) {
    using namespace std::chrono;
    // Whole seconds, rounded down: 7509 gives 2:5:9, and 25 hours would show as 1:0:0.
    const auto total = duration_cast<seconds>(left).count();
    return fmt::format("{}:{}:{}", total / 3600 % 24, total / 60 % 60, total % 60);
}
}  // namespace

// The flag flips even when no panel is set, and it is what switches the countdown on.
void RewardAdSkip::OnOffPanelAskingRewardAD() {
    ui_.onPanelAskingWatchingRewardAD = !ui_.onPanelAskingWatchingRewardAD;
    if (ui_.panelAskingWatchingRewardAD)
        ui_.panelAskingWatchingRewardAD->SetActive(ui_.onPanelAskingWatchingRewardAD);
}

void RewardAdSkip::ShowTimeLeftToShowAnotherRewardAD() {
    if (!ui_.onPanelAskingWatchingRewardAD) return;
    const std::optional<LocalClock::Duration> left = RewardAdCooldownLeft(ui_.engine());
    // Without a cooldown value the label and the button stay as they are.
    if (!left) return;
    // Less than a second left would read 0:0:0, so it already counts as over.
    const bool over = *left < std::chrono::seconds(1);
    if (ui_.textYesChangeableToTimeLeftToShowNextRewardAD)
        ui_.textYesChangeableToTimeLeftToShowNextRewardAD->text =
            over ? "Yes" : CooldownText(*left);
    if (ui_.btYesToSkipOnPanelWantSkip) ui_.btYesToSkipOnPanelWantSkip->interactable = over;
}

void RewardAdSkip::BtShowRewardAD() {
    Engine& engine = ui_.engine();
    // Posted before the check for ads, so a request is recorded on platforms without them too.
    ui_.StartSequence(SendToSpreadSheet(engine, ui_.LevelRow(), TelemetryEvent::SkipRequest));
    if (!engine.app().HasAds()) return;
    if (ui_.btYesToSkipOnPanelWantSkip) ui_.btYesToSkipOnPanelWantSkip->interactable = false;
    if (AdMobManager* ads = AdMobManager::Find(engine)) ads->ShowRewardAd();
}

}  // namespace deflect
