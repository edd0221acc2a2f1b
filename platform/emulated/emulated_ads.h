#pragma once
// The ads SDK of the emulated phone. A shown interstitial or rewarded ad covers the screen with a
// panel that says it is an advertisement ("AdOverlay"); a shown banner is a strip at the bottom
// ("AdBanner"). An interstitial closes by itself after [ads] interstitial_seconds of real time. A
// rewarded ad ends as a script says (EndShownAd), or, in a windowed run, with
// [ads] rewarded_outcome after a few seconds. Off Android there are no ads: every load fails and
// nothing shows. Every call is recorded; every event is queued for the frame thread.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/emulated/service_overlay.h"
#include "platform/services/ads.h"

namespace deflect {

class Engine;
class FrameQueue;
class ServiceCalls;
struct EmulatedAdSlot;
class EmulatedBanner;
template <class Base>
class EmulatedFullScreenAd;

class EmulatedAds final : public AdsSdk {
public:
    // How long a windowed run's rewarded ad plays before it ends by itself.
    static constexpr double kWindowedRewardedSeconds = 5;

    struct Options {
        bool windowed = false;
    };

    // Must not outlive the engine; the panels it shows are the engine's objects.
    EmulatedAds(Engine& engine, FrameQueue& answers, ServiceCalls& calls, Options options);
    EmulatedAds(Engine& engine, FrameQueue& answers, ServiceCalls& calls)
        : EmulatedAds(engine, answers, calls, Options{}) {}
    ~EmulatedAds() override;

    // "reward" (the reward, then the close), "close" or "fail-show" ends the ad on screen;
    // "fail-load" makes the next load of any ad fail (each one more load). False when no ad on
    // screen can end so.
    bool EndShownAd(std::string_view outcome);
    bool AdOnScreen() const { return onScreen_.has_value(); }
    const AdRequestConfiguration& RequestConfiguration() const { return configuration_; }

    void SetRequestConfiguration(AdRequestConfiguration configuration) override;
    std::shared_ptr<BannerView> CreateBanner(std::string adUnitId, BannerSize size,
                                             BannerPosition position) override;
    std::shared_ptr<InterstitialAd> CreateInterstitial(std::string adUnitId) override;
    std::shared_ptr<RewardedAd> CreateRewarded(std::string adUnitId) override;

private:
    friend class EmulatedBanner;
    template <class Base>
    friend class EmulatedFullScreenAd;

    struct Shown {
        std::shared_ptr<FullScreenAd> ad;
        EmulatedAdSlot* slot;
        std::optional<double> endsAt;  // real time
        std::string endsWith;
    };

    void LoadAd(std::shared_ptr<FullScreenAd> ad, EmulatedAdSlot& slot);
    void ShowAd(std::shared_ptr<FullScreenAd> ad, EmulatedAdSlot& slot);
    void ReleaseAd(EmulatedAdSlot& slot);
    // Why a load cannot be served now, if it cannot; takes up a pending scripted failure.
    std::optional<std::string> LoadRefusal(const std::string& adUnitId, bool rewarded);
    std::optional<std::string> ShowRefusal(const EmulatedAdSlot& slot) const;
    void Raise(std::shared_ptr<FullScreenAd> ad, EmulatedAdSlot* slot, const char* event,
               std::function<void(FullScreenAd&)> raise);
    void EndAtDeadline();
    void ShowBanner(const std::shared_ptr<EmulatedBanner>& banner);
    void HideBanner(const EmulatedBanner& banner);

    Engine& engine_;
    FrameQueue& answers_;
    ServiceCalls& calls_;
    Options options_;
    bool available_;
    AdRequestConfiguration configuration_;
    int failingLoads_ = 0;  // scripted: so many of the next loads fail
    std::optional<Shown> onScreen_;
    std::weak_ptr<EmulatedBanner> bannerShown_;
    ServiceOverlay overlay_;
    ServiceOverlay bannerOverlay_;
};

}  // namespace deflect
