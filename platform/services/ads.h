#pragma once
// The phone's ads SDK: a banner, interstitials and rewarded ads, each made for an ad unit, loaded
// with a request and shown over the game. Every event is raised on the frame thread, at the start
// of a later frame, never inside the call that caused it. An ad object lives as long as someone
// holds it; the SDK holds an ad while it is on screen, so its handlers still run after the game
// has dropped it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace deflect {

// A plain request: no keywords, targeting or extras.
struct AdRequest {};

// Applies to every later request.
struct AdRequestConfiguration {
    std::vector<std::string> testDeviceIds;
};

struct AdError {
    std::string message;
};

struct Reward {
    std::string type;
    double amount = 0;
};

enum class BannerSize { Smart };  // the full screen width; the SDK chooses the height
enum class BannerPosition { Top, Bottom };

class BannerView {
public:
    virtual ~BannerView() = default;
    virtual void Load(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Releases the banner; later calls do nothing.
    virtual void Destroy() = 0;

    std::function<void()> onAdLoaded;
    std::function<void(const AdError&)> onAdFailedToLoad;
};

// An ad that covers the screen until it closes. One shows at a time; each shows once.
class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;
    virtual void Load(const AdRequest& request) = 0;
    // An ad that has not loaded, or is already used, fails to show.
    virtual void Show() = 0;
    // Releases the ad: events still pending for it are dropped, unless it is on screen.
    virtual void Destroy() = 0;

    std::function<void()> onAdLoaded;
    std::function<void(const AdError&)> onAdFailedToLoad;
    std::function<void(const AdError&)> onAdFailedToShow;
    std::function<void()> onAdClosed;
};

class InterstitialAd : public FullScreenAd {};

class RewardedAd : public FullScreenAd {
public:
    // Raised before onAdClosed when the player has watched enough.
    std::function<void(const Reward&)> onUserEarnedReward;
};

class AdsSdk {
public:
    virtual ~AdsSdk() = default;

    virtual void SetRequestConfiguration(AdRequestConfiguration configuration) = 0;
    virtual std::shared_ptr<BannerView> CreateBanner(std::string adUnitId, BannerSize size,
                                                     BannerPosition position) = 0;
    virtual std::shared_ptr<InterstitialAd> CreateInterstitial(std::string adUnitId) = 0;
    virtual std::shared_ptr<RewardedAd> CreateRewarded(std::string adUnitId) = 0;
};

}  // namespace deflect
