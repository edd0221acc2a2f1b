// The death panel's skip: the asking panel, its yes button that starts the rewarded ad, and the
// cooldown countdown on that button's label.

#include <chrono>
#include <string>

#include <fmt/format.h>

#include "game/level_screen/ui_manager.h"
#include "game/services/reward_ad_cooldown.h"
#include "game/services/telemetry.h"
#include "platform/engine.h"

namespace deflect {

namespace {
constexpr int kSkipColumn = 4;

// Hours within the day, minutes and seconds, without leading zeros: 2:5:9.
std::string CooldownText(LocalClock::Duration left) {
    using namespace std::chrono;
    const auto total = duration_cast<seconds>(left).count();
    return fmt::format("{}:{}:{}", total / 3600 % 24, total / 60 % 60, total % 60);
}
}  // namespace

void UIManager::OnOffPanelAskingRewardAD() {
    onPanelAskingWatchingRewardAD = !onPanelAskingWatchingRewardAD;
    if (panelAskingWatchingRewardAD)
        panelAskingWatchingRewardAD->SetActive(onPanelAskingWatchingRewardAD);
}

void UIManager::ShowTimeLeftToShowAnotherRewardAD() {
    if (!onPanelAskingWatchingRewardAD) return;
    const std::optional<LocalClock::Duration> left = RewardAdCooldownLeft(engine());
    if (!left) return;
    const bool over = *left < std::chrono::seconds(1);
    if (textYesChangeableToTimeLeftToShowNextRewardAD)
        textYesChangeableToTimeLeftToShowNextRewardAD->text = over ? "Yes" : CooldownText(*left);
    if (btYesToSkipOnPanelWantSkip) btYesToSkipOnPanelWantSkip->interactable = over;
}

void UIManager::BtShowRewardAD() {
    StartSequence(SendToSpreadSheet(engine(), LevelRow(), kSkipColumn));
    if (!engine().app().IsAndroid()) return;
    if (btYesToSkipOnPanelWantSkip) btYesToSkipOnPanelWantSkip->interactable = false;
    if (AdMobManager* ads = AdMobManager::Find(engine())) ads->ShowRewardAd();
}

}  // namespace deflect
