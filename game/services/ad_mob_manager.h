#pragma once
// The game's one ad controller, on the object "AdMobManager" of the first scene, which lives for
// the whole run. It wraps the ads SDK for a banner, the interstitial (the front ad) and the
// rewarded ad. At start it configures the SDK, preloads an interstitial and a rewarded ad, seeds
// the pacing keys and leads into the title screen. The rewarded ad's reward skips the level.

#include <cstdint>
#include <functional>
#include <memory>

#include "content/levels.h"
#include "platform/engine/component.h"
#include "platform/services/ads.h"

namespace deflect {

class AdMobManager final : public Component {
    DEFLECT_COMPONENT(AdMobManager)
public:
    static constexpr const char* kObjectName = "AdMobManager";

    // Scene settings.
    bool isTestMode = true;  // the test ad units, not the game's own
    float termOfInterstitialAd = 10;
    int32_t theNumberOfStages = content::kNumberOfStages;

    // The ads it owns; each is replaced by the next load of its format.
    std::shared_ptr<BannerView> bannerAd;
    std::shared_ptr<InterstitialAd> frontAd;
    std::shared_ptr<RewardedAd> rewardAd;

    // The controller on the object "AdMobManager"; null when there is none.
    static AdMobManager* Find(Engine& engine);
    // What every screen that offers an interstitial does: the pacing test (which resets a due
    // counter on every platform), then, on Android, the show. True when one was asked to show;
    // the controller is then stored in the caller's `adMobManager`.
    static bool ShowInterstitialAd(Engine& engine, AdMobManager*& adMobManager);

    AdRequest GetAdRequest() const;
    void LoadBannerAd();
    void ToggleBannerAd(bool b);
    void LoadFrontAd();
    // Android only. The next interstitial starts loading while this one is on screen.
    void ShowFrontAd();
    void LoadRewardAd();
    // No platform check: the caller makes it.
    void ShowRewardAd();

    // The ads' event handlers, run on the frame thread.
    void HandleFrontAdClosed();
    void HandleUserEarnedReward();
    void HandleRewardedAdClosed();
    void HandleRewardedAdFailedToShow();
    void HandleRewardedAdFailedToLoad();

    void OnCreate() override;
    void OnFirstFrame() override;
    void VisitFields(FieldVisitor& visitor) override;
    void DeclareMethods(MethodList& methods) override;

private:
    template <class... Args>
    std::function<void(Args...)> Handler(void (AdMobManager::*handle)());
    void ShowAdFailureNotice();

    // Handlers outlive a replaced ad; this tells them whether the controller is still there.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace deflect
