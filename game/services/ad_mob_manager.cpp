/*
 * Runs the ads from start-up to reward: the first frame preloads an interstitial and a rewarded
 * ad, and showing either one starts loading its successor. The load methods create ads through the
 * run's ads SDK and create none without it. SDK events come back through Handler, which calls a
 * member only while the controller exists. A reward ends in the settings store and a scene load, a
 * failure in an on-screen notice.
 */
#include "game/services/ad_mob_manager.h"

#include <optional>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "content/scenes.h"
#include "game/rules/level_number.h"
#include "game/rules/settings_keys.h"
#include "game/services/interstitial_pacing.h"
#include "game/services/reward_ad_cooldown.h"
#include "game/services/skipped_levels.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/settings/settings_store.h"
#include "platform/settings/settings_transaction.h"
#include "platform/ui/text.h"

namespace deflect {

namespace {
constexpr const char* kAdFailureNotice = "TextFailedToLoadAD";
}  // namespace

AdMobManager* AdMobManager::Find(Engine& engine) {
    GameObject* object = engine.Find(kObjectName);
    return object ? object->GetComponent<AdMobManager>() : nullptr;
}

bool AdMobManager::ShowInterstitialAd(Engine& engine, AdMobManager*& adMobManager) {
    // The pacing test stands first because it resets a due counter; placed behind HasAds it would
    // not run on a platform without ads, and the counter would not be reset there.
    if (!IsTimeToShowInterstitialAd(engine.settings()) || !engine.app().HasAds()) return false;
    AdMobManager* found = Find(engine);
    // The counter has already been reset at this point; the caller's pointer is left as it was.
    if (!found) return false;
    adMobManager = found;
    found->ShowFrontAd();
    return true;
}

template <class... Args>
std::function<void(Args...)> AdMobManager::Handler(void (AdMobManager::*handle)()) {
    // The weak pointer expires with alive_, hence with the controller. It is tested first because
    // gameObject() goes through this, which may be gone by then. The event's arguments are
    // dropped, so one kind of member function can serve differing event signatures.
    return [this, alive = std::weak_ptr<int>(alive_), handle](Args...) {
        // A controller destroyed by the data reset leaves the next one to handle what follows.
        if (!alive.expired() && !gameObject().Destroyed()) (this->*handle)();
    };
}

// --- start-up -------------------------------------------------------------------------------

void AdMobManager::OnCreate() {
    // The controller must survive the scene load that ends OnFirstFrame, or Find would return null
    // in later scenes.
    engine().KeepAcrossLoads(gameObject());
}

void AdMobManager::OnFirstFrame() {
    if (AdsSdk* sdk = engine().run().ads)
        sdk->SetRequestConfiguration({{engine().config().ads.testDeviceId}});
    // In another scene only the request configuration above is applied: no preload, no pacing
    // keys, no scene change.
    if (engine().ActiveScene().name != scenes::kInitialScene) return;
    if (engine().app().HasAds()) {
        LoadFrontAd();
        LoadRewardAd();
    }
    SettingsStore& settings = engine().settings();
    {
        SettingsTransaction pacing(settings);
        // The counter goes back to 0 at each start until this key exists. The term is rewritten
        // every time, so a changed scene setting takes effect at the next start.
        if (!settings.HasKey(keys::kWhetherUserPlayedMoreThanOnce))
            settings.SetFloat(keys::kInterstitialAdCount, 0);
        settings.SetFloat(keys::kTermOfInterstitialAd, termOfInterstitialAd);
    }
    // Taking the override also clears it, so it redirects a single start.
    std::string firstScene = std::exchange(engine().app().firstSceneOverride, std::string());
    engine().LoadScene(firstScene.empty() ? std::string(scenes::kTitleScreenScene) : firstScene);
}

// --- loading and showing --------------------------------------------------------------------

AdRequest AdMobManager::GetAdRequest() const {
    return AdRequest{};
}

void AdMobManager::LoadBannerAd() {
    AdsSdk* sdk = engine().run().ads;
    if (!sdk) return;
    const Config::Ads& ads = engine().config().ads;
    bannerAd = sdk->CreateBanner(isTestMode ? ads.bannerTestUnit : ads.bannerUnit,
                                 BannerSize::Smart, BannerPosition::Bottom);
    bannerAd->Load(GetAdRequest());
    // The banner stays hidden until ToggleBannerAd(true).
    bannerAd->Hide();
}

void AdMobManager::ToggleBannerAd(bool b) {
    if (!bannerAd) return;
    if (b)
        bannerAd->Show();
    else
        bannerAd->Hide();
}

void AdMobManager::LoadFrontAd() {
    Log::Write("전면광고로드함");
    AdsSdk* sdk = engine().run().ads;
    if (!sdk) return;
    if (frontAd) frontAd->Destroy();
    const Config::Ads& ads = engine().config().ads;
    // isTestMode is read when an ad is created, so a change reaches only ads made after it.
    frontAd = sdk->CreateInterstitial(isTestMode ? ads.interstitialTestUnit : ads.interstitialUnit);
    frontAd->Load(GetAdRequest());
    frontAd->onAdClosed = Handler<>(&AdMobManager::HandleFrontAdClosed);
}

void AdMobManager::ShowFrontAd() {
    if (!engine().app().HasAds()) return;
    if (frontAd) frontAd->Show();
    LoadFrontAd();
}

void AdMobManager::LoadRewardAd() {
    AdsSdk* sdk = engine().run().ads;
    if (!sdk) return;
    const Config::Ads& ads = engine().config().ads;
    // The ad this replaces keeps its handlers, so a reward from it still arrives.
    rewardAd = sdk->CreateRewarded(isTestMode ? ads.rewardedTestUnit : ads.rewardedUnit);
    rewardAd->Load(GetAdRequest());
    rewardAd->onUserEarnedReward = Handler<const Reward&>(&AdMobManager::HandleUserEarnedReward);
    rewardAd->onAdClosed = Handler<>(&AdMobManager::HandleRewardedAdClosed);
    rewardAd->onAdFailedToShow =
        Handler<const AdError&>(&AdMobManager::HandleRewardedAdFailedToShow);
    rewardAd->onAdFailedToLoad =
        Handler<const AdError&>(&AdMobManager::HandleRewardedAdFailedToLoad);
}

void AdMobManager::ShowRewardAd() {
    // With no ad held yet, the call only loads one for the next attempt.
    if (rewardAd) rewardAd->Show();
    LoadRewardAd();
}

// --- handlers -------------------------------------------------------------------------------

void AdMobManager::HandleFrontAdClosed() {
    Log::Write("전면광고 성공");
}

void AdMobManager::HandleUserEarnedReward() {
    // This is the scene active when the reward arrives, which is not checked against the one where
    // the ad was asked for.
    const std::string& scene = engine().ActiveScene().name;
    // Only a basic level can be skipped: a reward in survival would record level 0 and lead
    // to the first level.
    const std::optional<int> level = BasicLevelNumber(scene);
    if (!level) {
        Log::Write(fmt::format("reward earned in {}, which is no level: nothing skipped", scene));
        return;
    }
    {
        // The cooldown and the skip are paid for by one ad: both are stored, or neither.
        SettingsTransaction transaction(engine().settings());
        StartRewardAdCooldown(engine(), kRewardCooldownSeconds);
        RecordSkippedLevel(engine().settings(), *level);
    }
    // A reward on level 4 leads to Level_5. On the last stage the skip is still recorded, but no
    // scene is loaded.
    if (*level < theNumberOfStages) engine().LoadScene(fmt::format("Level_{}", *level + 1));
}

void AdMobManager::HandleRewardedAdClosed() {
    Log::Write("광고 완주 안 함.");
}

// A failed show leaves the cooldown alone, unlike a failed load.
void AdMobManager::HandleRewardedAdFailedToShow() {
    Log::Write("광고 띄우기 실패");
    ShowAdFailureNotice();
}

void AdMobManager::HandleRewardedAdFailedToLoad() {
    Log::Write("광고 불러오기 실패");
    ShowAdFailureNotice();
    // Preloads count too: if the one made at start-up fails, the cooldown begins before the player
    // has asked for an ad.
    StartRewardAdCooldown(engine(), kLoadFailureCooldownSeconds);
}

void AdMobManager::ShowAdFailureNotice() {
    // The title and stage-select screens have no notice; there the failure shows nothing.
    GameObject* notice = engine().Find(kAdFailureNotice);
    // Alpha is added to, not set: 0 becomes 1, and a second failure while it stands at 0.5 leaves
    // 1.5.
    if (Text* text = notice ? notice->GetComponent<Text>() : nullptr) text->color.a += 1;
}

// --- declarations ---------------------------------------------------------------------------

void AdMobManager::VisitFields(FieldVisitor& v) {
    v.Setting("isTestMode", isTestMode);
    v.Setting("termOfInterstitialAd", termOfInterstitialAd);
    v.Setting("theNumberOfStages", theNumberOfStages);
}

// The lambdas hold this, so they must not be called once the controller is gone. ToggleBannerAd,
// which takes an argument, is not among them.
void AdMobManager::DeclareMethods(MethodList& m) {
    m.Add("LoadBannerAd", [this] { LoadBannerAd(); });
    m.Add("LoadFrontAd", [this] { LoadFrontAd(); });
    m.Add("ShowFrontAd", [this] { ShowFrontAd(); });
    m.Add("LoadRewardAd", [this] { LoadRewardAd(); });
    m.Add("ShowRewardAd", [this] { ShowRewardAd(); });
}

}  // namespace deflect
