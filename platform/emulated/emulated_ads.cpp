/*
 * Plays the part of an ads SDK with panels drawn over the game. Full-screen ads forward Load, Show
 * and Destroy to EmulatedAds together with their slot, whose phase decides what is allowed;
 * banners keep their own flags. Requests are decided at once, but their results are posted to the
 * answer queue, so callbacks do not run inside the call that caused them. One full-screen ad can
 * be up at a time, held in onScreen_, and it ends through EndShownAd, called from outside or at
 * its deadline.
 */
#include "platform/emulated/emulated_ads.h"

#include <fmt/format.h>

#include "platform/automation/service_calls.h"
#include "platform/emulated/overlay_widgets.h"
#include "platform/engine/engine.h"
#include "platform/log/trace.h"
#include "platform/services/frame_queue.h"

namespace deflect {

// Where one interstitial or rewarded ad stands. Loads and shows change it on the frame thread.
struct EmulatedAdSlot {
    // The path is New, Loading, Loaded, Showing, Used, with FailedToLoad as the other way out of
    // Loading. No step leads back, so an ad object serves one load and one show, and another try
    // needs a new object.
    enum class Phase { New, Loading, Loaded, FailedToLoad, Showing, Used };

    const char* format;  // "Interstitial" or "Rewarded", as the recorded ops name it
    std::string adUnitId;
    bool rewarded = false;
    Phase phase = Phase::New;
    bool released = false;
    // Stays true once the ad has been on screen, which lets its closing events through even after
    // a release.
    bool shown = false;
};

// The ad passes a shared pointer to itself along with its slot, so it must be owned by a
// shared_ptr before Load or Show is called. Queued events hold that pointer, which keeps the slot
// inside the ad valid until they run.
template <class Base>
class EmulatedFullScreenAd final : public Base,
                                   public std::enable_shared_from_this<EmulatedFullScreenAd<Base>> {
public:
    EmulatedFullScreenAd(EmulatedAds& sdk, EmulatedAdSlot slot)
        : sdk_(sdk), slot_(std::move(slot)) {}

    void Load(const AdRequest&) override { sdk_.LoadAd(this->shared_from_this(), slot_); }
    void Show() override { sdk_.ShowAd(this->shared_from_this(), slot_); }
    void Destroy() override { sdk_.ReleaseAd(slot_); }

private:
    EmulatedAds& sdk_;
    EmulatedAdSlot slot_;
};

class EmulatedBanner final : public BannerView,
                             public std::enable_shared_from_this<EmulatedBanner> {
public:
    EmulatedBanner(EmulatedAds& sdk, std::string adUnitId)
        : sdk_(sdk), adUnitId_(std::move(adUnitId)) {}

    void Load(const AdRequest&) override;
    void Show() override;
    void Hide() override;
    void Destroy() override;

    const std::string& adUnitId() const { return adUnitId_; }
    // The strip appears once loaded and visible are both true, whichever comes last: Show opens it
    // for a loaded banner, and the load's answer opens it for one already asked to show.
    bool loaded = false;
    bool visible = false;
    bool released = false;

private:
    void Record(const char* op) { sdk_.calls_.Record({{"op", op}, {"adUnit", adUnitId_}}); }

    EmulatedAds& sdk_;
    std::string adUnitId_;
};

namespace {
using nlohmann::json;

constexpr Color kAdBackground{0.07f, 0.07f, 0.09f, 0.97f};
constexpr Color kBannerBackground{0.12f, 0.12f, 0.16f, 1};
constexpr Vec2 kScreenCenter{640, 360};
constexpr Vec2 kScreenSize{1280, 720};
constexpr Vec2 kBannerSize{1280, 90};

const char* BannerSizeName(BannerSize) {
    return "smart";
}

const char* BannerPositionName(BannerPosition position) {
    return position == BannerPosition::Top ? "top" : "bottom";
}

GameObject& BuildAdPanel(Engine& engine, const EmulatedAdSlot& slot) {
    GameObject& panel =
        AddOverlayPanel(engine, nullptr, "AdOverlay", kScreenCenter, kScreenSize, kAdBackground);
    AddOverlayLabel(engine, panel, "AdOverlayTitle", "Advertisement", {640, 400}, {1000, 100}, 72);
    AddOverlayLabel(
        engine, panel, "AdOverlayDetail",
        fmt::format("{} test ad - {}", slot.rewarded ? "Rewarded" : "Interstitial", slot.adUnitId),
        {640, 310}, {1100, 50}, 28);
    return panel;
}

// Centred at y = 45 with a height of 90, the strip covers 0 to 90, the bottom edge of the screen.
GameObject& BuildBannerStrip(Engine& engine, const std::string& adUnitId) {
    GameObject& strip = AddOverlayPanel(engine, nullptr, "AdBanner", {640, kBannerSize.y / 2},
                                        kBannerSize, kBannerBackground);
    AddOverlayLabel(engine, strip, "AdBannerText", "Advertisement - " + adUnitId,
                    {640, kBannerSize.y / 2}, {1200, 60}, 26);
    return strip;
}
}  // namespace

// --- banner ---------------------------------------------------------------------------------

void EmulatedBanner::Load(const AdRequest&) {
    Record("LoadBanner");
    if (released) return;
    // Decided at the time of the call, so scripted failures are used up in the order of the loads,
    // not of their answers.
    const std::optional<std::string> refusal = sdk_.LoadRefusal(adUnitId_, false);
    // A weak pointer, so that a pending load does not keep alive a banner the game has dropped.
    // The released flag is checked again in the answer because Destroy may have come in between.
    std::weak_ptr<EmulatedBanner> self = weak_from_this();
    sdk_.answers_.Post([self, refusal, &sdk = sdk_] {
        const std::shared_ptr<EmulatedBanner> banner = self.lock();
        if (!banner || banner->released) return;
        Trace::Emit("ad-event",
                    {{"format", "Banner"}, {"name", refusal ? "failed-to-load" : "loaded"}});
        if (refusal) {
            if (banner->onAdFailedToLoad) banner->onAdFailedToLoad({*refusal});
            return;
        }
        banner->loaded = true;
        // Comes before the callback, so a Hide called from onAdLoaded finds the strip open and
        // closes it.
        if (banner->visible) sdk.ShowBanner(banner);
        if (banner->onAdLoaded) banner->onAdLoaded();
    });
}

void EmulatedBanner::Show() {
    Record("ShowBanner");
    if (released) return;
    visible = true;
    if (loaded) sdk_.ShowBanner(shared_from_this());
}

void EmulatedBanner::Hide() {
    Record("HideBanner");
    // The loaded flag stays, so a later Show brings the strip back without another load.
    visible = false;
    sdk_.HideBanner(*this);
}

void EmulatedBanner::Destroy() {
    Record("ReleaseBanner");
    released = true;
    visible = false;
    sdk_.HideBanner(*this);
}

// --- the SDK --------------------------------------------------------------------------------

EmulatedAds::EmulatedAds(Engine& engine, FrameQueue& answers, ServiceCalls& calls, Options options)
    : engine_(engine),
      answers_(answers),
      calls_(calls),
      options_(options),
      available_(engine.config().platform == "android"),
      overlay_(engine, ServiceOverlay::Covers::WholeScreen),
      bannerOverlay_(engine, ServiceOverlay::Covers::Part) {}

EmulatedAds::~EmulatedAds() = default;

void EmulatedAds::SetRequestConfiguration(AdRequestConfiguration configuration) {
    calls_.Record(
        {{"op", "SetRequestConfiguration"}, {"testDeviceIds", configuration.testDeviceIds}});
    configuration_ = std::move(configuration);
}

// Size and position only go into the record; the strip looks the same for all of them.
std::shared_ptr<BannerView> EmulatedAds::CreateBanner(std::string adUnitId, BannerSize size,
                                                      BannerPosition position) {
    calls_.Record({{"op", "CreateBanner"},
                   {"adUnit", adUnitId},
                   {"size", BannerSizeName(size)},
                   {"position", BannerPositionName(position)}});
    return std::make_shared<EmulatedBanner>(*this, std::move(adUnitId));
}

std::shared_ptr<InterstitialAd> EmulatedAds::CreateInterstitial(std::string adUnitId) {
    return std::make_shared<EmulatedFullScreenAd<InterstitialAd>>(
        *this, EmulatedAdSlot{"Interstitial", std::move(adUnitId), false});
}

std::shared_ptr<RewardedAd> EmulatedAds::CreateRewarded(std::string adUnitId) {
    return std::make_shared<EmulatedFullScreenAd<RewardedAd>>(
        *this, EmulatedAdSlot{"Rewarded", std::move(adUnitId), true});
}

// The order matters: a load refused for its platform or its empty ad unit does not use up a
// scripted failure. With failingLoads_ at 2, the next two loads that get this far fail and the
// third goes on to the last check.
std::optional<std::string> EmulatedAds::LoadRefusal(const std::string& adUnitId, bool rewarded) {
    if (!available_) return "ads need the android platform";
    if (adUnitId.empty()) return "no ad unit";
    if (failingLoads_ > 0) {
        --failingLoads_;
        return "no fill";
    }
    if (rewarded && options_.windowed && engine_.config().ads.rewardedOutcome == "fail-load")
        return "no fill";
    return std::nullopt;
}

// The ad's own state is judged before the screen, so showing the ad that is already up reports
// "already shown" rather than "another ad is on screen".
std::optional<std::string> EmulatedAds::ShowRefusal(const EmulatedAdSlot& slot) const {
    using Phase = EmulatedAdSlot::Phase;
    if (slot.released) return "the ad was released";
    switch (slot.phase) {
        case Phase::New:
            return "the ad was never loaded";
        case Phase::Loading:
            return "the ad has not loaded yet";
        case Phase::FailedToLoad:
            return "the ad failed to load";
        case Phase::Showing:
        case Phase::Used:
            return "the ad was already shown";
        case Phase::Loaded:
            break;
    }
    if (onScreen_) return "another ad is on screen";
    return std::nullopt;
}

// Queues one event for the ad. Whether it was released is checked on delivery, so a Destroy after
// Load silences the answer that is still waiting. The event name is kept as a bare pointer, so it
// has to be a string literal or live as long.
void EmulatedAds::Raise(std::shared_ptr<FullScreenAd> ad, EmulatedAdSlot* slot, const char* event,
                        std::function<void(FullScreenAd&)> raise) {
    answers_.Post([ad = std::move(ad), slot, event, raise = std::move(raise)] {
        // A released ad says nothing more, unless it was on screen.
        if (slot->released && !slot->shown) return;
        Trace::Emit("ad-event", {{"format", slot->format}, {"name", event}});
        raise(*ad);
    });
}

void EmulatedAds::LoadAd(std::shared_ptr<FullScreenAd> ad, EmulatedAdSlot& slot) {
    calls_.Record({{"op", fmt::format("Load{}", slot.format)}, {"adUnit", slot.adUnitId}});
    // A repeated Load is recorded but otherwise ignored. The phase moves to Loading right away, so
    // a second call made before the answer is ignored too.
    if (slot.released || slot.phase != EmulatedAdSlot::Phase::New) return;
    slot.phase = EmulatedAdSlot::Phase::Loading;
    const std::optional<std::string> refusal = LoadRefusal(slot.adUnitId, slot.rewarded);
    EmulatedAdSlot* at = &slot;
    if (refusal) {
        Raise(std::move(ad), at, "failed-to-load",
              [at, error = AdError{*refusal}](FullScreenAd& a) {
                  at->phase = EmulatedAdSlot::Phase::FailedToLoad;
                  if (a.onAdFailedToLoad) a.onAdFailedToLoad(error);
              });
        return;
    }
    Raise(std::move(ad), at, "loaded", [at](FullScreenAd& a) {
        // The phase changes ahead of the callback so that onAdLoaded can call Show straight away.
        at->phase = EmulatedAdSlot::Phase::Loaded;
        if (a.onAdLoaded) a.onAdLoaded();
    });
}

void EmulatedAds::ShowAd(std::shared_ptr<FullScreenAd> ad, EmulatedAdSlot& slot) {
    calls_.Record({{"op", fmt::format("Show{}", slot.format)}, {"adUnit", slot.adUnitId}});
    // A refusal leaves the phase as it was, so a loaded ad turned away because another was up can
    // still be shown later.
    if (const std::optional<std::string> refusal = ShowRefusal(slot)) {
        Raise(std::move(ad), &slot, "failed-to-show", [error = AdError{*refusal}](FullScreenAd& a) {
            if (a.onAdFailedToShow) a.onAdFailedToShow(error);
        });
        return;
    }
    slot.phase = EmulatedAdSlot::Phase::Showing;
    slot.shown = true;
    // Without a deadline the ad stays until EndShownAd is called, as a rewarded ad does in a run
    // that is not windowed.
    Shown shown{std::move(ad), &slot, std::nullopt, "close"};
    const double now = engine_.time().realtimeSinceStartup;
    if (!slot.rewarded) {
        shown.endsAt = now + engine_.config().ads.interstitialSeconds;
    } else if (options_.windowed) {
        shown.endsAt = now + kWindowedRewardedSeconds;
        const std::string& outcome = engine_.config().ads.rewardedOutcome;
        // The "fail-load" outcome belongs to LoadRefusal and cannot end an ad on screen, so the
        // default "close" stays.
        if (outcome != "fail-load") shown.endsWith = outcome;
    }
    // onScreen_ now owns the ad, which keeps alive the slot that the panel builder refers to.
    onScreen_ = std::move(shown);
    overlay_.Open([&slot](Engine& engine) -> GameObject& { return BuildAdPanel(engine, slot); },
                  [this] { EndAtDeadline(); });
}

void EmulatedAds::ReleaseAd(EmulatedAdSlot& slot) {
    calls_.Record({{"op", fmt::format("Release{}", slot.format)}, {"adUnit", slot.adUnitId}});
    // An ad released while on screen stays there until it closes.
    slot.released = true;
}

void EmulatedAds::EndAtDeadline() {
    if (!onScreen_ || !onScreen_->endsAt) return;
    // The small slack absorbs rounding in the clock: with a deadline of 5, a time of 4.9999999999
    // already counts as reached instead of costing another frame.
    if (engine_.time().realtimeSinceStartup + 1e-9 < *onScreen_->endsAt) return;
    EndShownAd(onScreen_->endsWith);
}

bool EmulatedAds::EndShownAd(std::string_view outcome) {
    // Needs no ad on screen. Calls add up, and LoadRefusal takes one off for each load it fails
    // this way.
    if (outcome == "fail-load") {
        ++failingLoads_;
        return true;
    }
    const bool reward = outcome == "reward";
    // Asking for a reward from an interstitial returns false and leaves it on screen.
    if (!onScreen_ || (reward && !onScreen_->slot->rewarded)) return false;
    if (!reward && outcome != "close" && outcome != "fail-show") return false;

    // Taking the ad out of onScreen_ frees the screen before any event is queued, so a callback
    // such as onAdClosed can show the next ad. The local copy keeps the ad and its slot alive
    // meanwhile.
    Shown shown = *std::exchange(onScreen_, std::nullopt);
    shown.slot->phase = EmulatedAdSlot::Phase::Used;
    overlay_.Close();
    if (reward) {
        Raise(shown.ad, shown.slot, "earned-reward", [](FullScreenAd& a) {
            // The cast holds because only CreateRewarded sets the slot's rewarded flag, and its
            // objects derive from RewardedAd.
            auto& rewarded = static_cast<RewardedAd&>(a);
            if (rewarded.onUserEarnedReward) rewarded.onUserEarnedReward({"Reward", 1});
        });
    }
    if (outcome == "fail-show") {
        Raise(shown.ad, shown.slot, "failed-to-show", [](FullScreenAd& a) {
            if (a.onAdFailedToShow) a.onAdFailedToShow({"the ad could not be shown"});
        });
        return true;
    }
    // Queued after the reward, so a rewarded ad's close follows its reward.
    Raise(shown.ad, shown.slot, "closed", [](FullScreenAd& a) {
        if (a.onAdClosed) a.onAdClosed();
    });
    return true;
}

void EmulatedAds::ShowBanner(const std::shared_ptr<EmulatedBanner>& banner) {
    // Repeated Show calls on the same banner leave the open strip alone instead of building it
    // again.
    if (bannerShown_.lock() == banner && bannerOverlay_.IsOpen()) return;
    bannerShown_ = banner;
    // The per-frame check and bannerShown_ hold the banner weakly, and the builder copies only its
    // ad unit, so the strip does not keep the banner alive.
    std::weak_ptr<EmulatedBanner> shown = banner;
    bannerOverlay_.Open(
        [adUnitId = banner->adUnitId()](Engine& engine) -> GameObject& {
            return BuildBannerStrip(engine, adUnitId);
        },
        // A banner the game let go of without hiding it goes away with it.
        [this, shown] {
            if (shown.expired()) bannerOverlay_.Close();
        });
}

void EmulatedAds::HideBanner(const EmulatedBanner& banner) {
    // Only the banner that has the strip may close it: hiding or destroying an earlier one leaves
    // the current strip up.
    if (bannerShown_.lock().get() != &banner) return;
    bannerShown_.reset();
    bannerOverlay_.Close();
}

}  // namespace deflect
