#pragma once
// The death panel's skip: the panel asking whether to watch a rewarded ad, its yes button that
// starts the ad, and the cooldown left until another may be watched, shown on that button's
// label while the panel is open.

namespace deflect {

class UIManager;

class RewardAdSkip {
public:
    explicit RewardAdSkip(UIManager& ui) : ui_(ui) {}

    void OnOffPanelAskingRewardAD();
    // Every frame while the panel is open.
    void ShowTimeLeftToShowAnotherRewardAD();
    void BtShowRewardAD();

private:
    UIManager& ui_;
};

}  // namespace deflect
