/*
 * Drives the emulated ads through a test world and checks what covers the screen, which events the
 * game hears and which calls are recorded. An ad is created, given listeners that append to one
 * shared list, loaded, and shown; the load's answer and the later events arrive when a frame runs,
 * while the panel appears and goes at once. EndShownAd ends a shown ad with a named outcome. Two
 * derived fixtures repeat the setup with another platform or other options.
 */
#include "platform/emulated/emulated_ads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/automation/service_calls.h"
#include "platform/ui/ui_rect.h"
#include "tests/support/test_world.h"

namespace deflect {
namespace {
using nlohmann::json;

// The three seconds set here are the limit that the interstitial test brackets; the outcome
// matters where a rewarded ad ends without EndShownAd.
Config WithPlatform(const char* platform, std::string rewardedOutcome = "reward") {
    Config config;
    config.platform = platform;
    config.ads.interstitialSeconds = 3;
    config.ads.rewardedOutcome = std::move(rewardedOutcome);
    return config;
}

json UiObject(const char* name) {
    return {{"name", name}, {"components", {{{"type", "UiRect"}}}}};
}

class EmulatedAdsTest : public ::testing::Test {
protected:
    explicit EmulatedAdsTest(Config config = WithPlatform("android"),
                             EmulatedAds::Options options = {})
        : world(std::move(config)),
          ads(world.engine(), world.services().answers(), calls, options) {
        world.WriteScene("Screen", {{"objects", {UiObject("Button")}}});
        world.WriteScene("Next", {{"objects", {UiObject("NextButton")}}});
        world.Start("Screen");
    }

    // Records every event of the ad into `heard`.
    template <class Ad>
    std::shared_ptr<Ad> Listened(std::shared_ptr<Ad> ad) {
        // The callbacks write into the fixture's list, so events of several ads in one test mix in
        // the order they are delivered.
        ad->onAdLoaded = [this] { heard.push_back("loaded"); };
        ad->onAdFailedToLoad = [this](const AdError&) { heard.push_back("failed-to-load"); };
        ad->onAdFailedToShow = [this](const AdError&) { heard.push_back("failed-to-show"); };
        ad->onAdClosed = [this] { heard.push_back("closed"); };
        // Compiled for rewarded ads alone, so the same template also accepts an interstitial.
        if constexpr (std::is_same_v<Ad, RewardedAd>)
            ad->onUserEarnedReward = [this](const Reward&) { heard.push_back("reward"); };
        return ad;
    }
    std::shared_ptr<InterstitialAd> LoadedInterstitial() {
        auto ad = Listened(ads.CreateInterstitial("unit-i"));
        ad->Load({});
        // The answer to a load comes with the next frame. The ad is returned whatever that answer
        // was, so tests of failing loads use this helper too.
        world.RunFrames(1);
        return ad;
    }
    std::shared_ptr<RewardedAd> LoadedRewarded() {
        auto ad = Listened(ads.CreateRewarded("unit-r"));
        ad->Load({});
        world.RunFrames(1);
        return ad;
    }
    bool Covered() {
        GameObject* overlay = world.engine().Find("AdOverlay");
        return overlay && overlay->ActiveInHierarchy();
    }
    std::vector<std::string> Ops() const {
        std::vector<std::string> ops;
        for (const json& call : calls.List()) ops.push_back(call["op"]);
        return ops;
    }

    // The order of these members matters: the ads are built from the world and the call list, so
    // both must be constructed before them and destroyed after them.
    testing::TestWorld world;
    ServiceCalls calls;
    EmulatedAds ads;
    std::vector<std::string> heard;
};

TEST_F(EmulatedAdsTest, AnInterstitialCoversTheScreenAndClosesByItselfInRealTime) {
    auto ad = LoadedInterstitial();
    ad->Show();
    EXPECT_TRUE(Covered());
    EXPECT_TRUE(ads.AdOnScreen());
    world.engine().time().timeScale = 0;  // a paused game does not hold the ad
    // 2.9 s is just short of the configured 3 s and the further 0.2 s passes it, though game time
    // stands still.
    world.RunSeconds(2.9);
    EXPECT_TRUE(Covered());
    world.RunSeconds(0.2);
    EXPECT_FALSE(Covered());
    EXPECT_EQ(heard, (std::vector<std::string>{"loaded", "closed"}));
    EXPECT_EQ(Ops(), (std::vector<std::string>{"LoadInterstitial", "ShowInterstitial"}));
    EXPECT_EQ(calls.List()[0]["adUnit"], "unit-i");
}

TEST_F(EmulatedAdsTest, ARewardedAdEndsAsTheScriptSays) {
    struct Case {
        const char* outcome;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"reward", {"loaded", "reward", "closed"}},
        {"close", {"loaded", "closed"}},
        {"fail-show", {"loaded", "failed-to-show"}},
    };
    for (const Case& c : cases) {
        // The cases share one fixture, so the events of the case before must go first.
        heard.clear();
        auto ad = LoadedRewarded();
        ad->Show();
        world.RunSeconds(10);
        EXPECT_TRUE(Covered()) << "a headless rewarded ad waits for its outcome";
        EXPECT_TRUE(ads.EndShownAd(c.outcome)) << c.outcome;
        EXPECT_FALSE(Covered()) << c.outcome;
        EXPECT_EQ(heard, (std::vector<std::string>{"loaded"})) << "events wait for the frame";
        world.RunFrames(1);
        EXPECT_EQ(heard, c.events) << c.outcome;
    }
    // The world's events are not cleared between cases, so this counts over all three; the reward
    // case alone adds one.
    const auto traced = std::count_if(world.events.begin(), world.events.end(), [](const json& e) {
        return e["event"] == "ad-event" && e.value("name", "") == "earned-reward";
    });
    EXPECT_EQ(traced, 1);
}

TEST_F(EmulatedAdsTest, AnOutcomeNeedsAnAdItAppliesTo) {
    EXPECT_FALSE(ads.EndShownAd("close")) << "nothing on screen";
    // The test keeps no pointer to this ad, yet it stays on screen and can be ended below. The
    // refused "reward" leaves it up, which is why "close" still succeeds.
    LoadedInterstitial()->Show();
    EXPECT_FALSE(ads.EndShownAd("reward")) << "an interstitial grants nothing";
    EXPECT_TRUE(ads.EndShownAd("close"));
    EXPECT_TRUE(ads.EndShownAd("fail-load")) << "needs no ad on screen";
}

TEST_F(EmulatedAdsTest, FailLoadMakesOnlyTheNextLoadFail) {
    ads.EndShownAd("fail-load");
    auto failed = LoadedRewarded();
    auto next = LoadedRewarded();
    EXPECT_EQ(heard, (std::vector<std::string>{"failed-to-load", "loaded"}));
    heard.clear();
    failed->Show();
    world.RunFrames(1);
    EXPECT_FALSE(Covered());
    EXPECT_EQ(heard, (std::vector<std::string>{"failed-to-show"}));
}

TEST_F(EmulatedAdsTest, OnlyALoadedUnusedAdShowsAndOneAtATime) {
    auto loading = Listened(ads.CreateRewarded("unit-r"));
    loading->Load({});
    // Showing is judged at the call, not at delivery: the load succeeds in the same frame, and the
    // show has still failed. The events keep the order of the calls.
    loading->Show();  // before its load is answered
    world.RunFrames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"loaded", "failed-to-show"}));

    auto first = LoadedInterstitial();
    auto second = LoadedInterstitial();
    heard.clear();
    first->Show();
    second->Show();  // another ad is on screen
    ads.EndShownAd("close");
    first->Show();  // already used
    world.RunFrames(1);
    // In order: the second ad refused while the first is up, the first closed, then the first
    // refused because it was used.
    EXPECT_EQ(heard, (std::vector<std::string>{"failed-to-show", "closed", "failed-to-show"}));
    EXPECT_FALSE(Covered());
}

TEST_F(EmulatedAdsTest, AReleasedAdFallsSilentUnlessItIsOnScreen) {
    auto quiet = Listened(ads.CreateInterstitial("unit-i"));
    quiet->Load({});
    // Destroyed between the load and the frame that would answer it, so the pending "loaded" must
    // not be heard.
    quiet->Destroy();
    world.RunFrames(1);
    EXPECT_TRUE(heard.empty());

    auto shown = LoadedInterstitial();
    shown->Show();
    shown->Destroy();  // as the controller does when it loads the next one
    ads.EndShownAd("close");
    world.RunFrames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"loaded", "closed"}));
}

TEST_F(EmulatedAdsTest, ThePanelStaysOnTopWhenASceneLoadsUnderIt) {
    LoadedInterstitial()->Show();
    world.engine().LoadScene("Next");
    world.RunFrames(2);
    ASSERT_TRUE(Covered());
    // Ends as the last object in the engine's list that has a UiRect, taken as the one drawn on
    // top. It may be a child of the ad's panel, so the loop below climbs its parents until it
    // meets the panel or runs out, and running out fails the check.
    GameObject* topUi = nullptr;
    for (GameObject* object : world.engine().Objects())
        if (object->GetComponent<UiRect>()) topUi = object;
    GameObject* overlay = world.engine().Find("AdOverlay");
    while (topUi && topUi != overlay) topUi = topUi->Parent();
    EXPECT_EQ(topUi, overlay) << "the new scene's button would draw over the ad";
    world.RunSeconds(3);
    EXPECT_FALSE(Covered());
}

TEST_F(EmulatedAdsTest, EveryCallIsRecordedInOrder) {
    ads.SetRequestConfiguration({{"0123456789ABCDEF"}});
    auto banner = ads.CreateBanner("unit-b", BannerSize::Smart, BannerPosition::Bottom);
    banner->Load({});
    banner->Show();
    // The banner is looked for after a frame has run, but after Hide it must be gone without one.
    world.RunFrames(1);
    EXPECT_TRUE(world.engine().Find("AdBanner"));
    banner->Hide();
    EXPECT_FALSE(world.engine().Find("AdBanner"));
    LoadedRewarded()->Show();
    EXPECT_EQ(Ops(), (std::vector<std::string>{"SetRequestConfiguration", "CreateBanner",
                                               "LoadBanner", "ShowBanner", "HideBanner",
                                               "LoadRewarded", "ShowRewarded"}));
    EXPECT_EQ(calls.List()[0]["testDeviceIds"], json::array({"0123456789ABCDEF"}));
    EXPECT_EQ(calls.List()[1]["position"], "bottom");
}

class DesktopAdsTest : public EmulatedAdsTest {
protected:
    DesktopAdsTest() : EmulatedAdsTest(WithPlatform("desktop")) {}
};

TEST_F(DesktopAdsTest, OffAndroidEveryLoadFailsAndNothingShows) {
    auto ad = LoadedRewarded();
    ad->Show();
    world.RunFrames(1);
    EXPECT_FALSE(Covered());
    EXPECT_EQ(heard, (std::vector<std::string>{"failed-to-load", "failed-to-show"}));
}

class WindowedAdsTest : public EmulatedAdsTest {
protected:
    // Sets the first option, with which a rewarded ad ends by itself, and "close" as the outcome,
    // so no reward is expected.
    WindowedAdsTest() : EmulatedAdsTest(WithPlatform("android", "close"), {true}) {}
};

TEST_F(WindowedAdsTest, ARewardedAdEndsWithTheConfiguredOutcomeAfterAFewSeconds) {
    LoadedRewarded()->Show();
    // Checks 0.1 s before the limit and 0.1 s after it, with no call to EndShownAd.
    world.RunSeconds(EmulatedAds::kWindowedRewardedSeconds - 0.1);
    EXPECT_TRUE(Covered());
    world.RunSeconds(0.2);
    EXPECT_FALSE(Covered());
    EXPECT_EQ(heard, (std::vector<std::string>{"loaded", "closed"}));
}

}  // namespace
}  // namespace deflect
