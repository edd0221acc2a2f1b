/*
 * Drives the ad manager through engine frames against emulated ads, checking how preloads,
 * rewards, failures and the interstitial counter change the settings, the scene and the recorded
 * calls. The fixture puts its own ads object into the run, writes a small set of scenes and fixes
 * the clock, so cooldown deadlines can be compared as exact strings. The usual path is to start
 * the game, enter a level, end an ad with a chosen outcome and run a few frames before looking at
 * the results.
 */
#include "game/services/ad_mob_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/rules/settings_keys.h"
#include "game/services/reward_ad_cooldown.h"
#include "platform/automation/service_calls.h"
#include "platform/emulated/emulated_ads.h"
#include "platform/log/log.h"
#include "platform/ui/text.h"
#include "tests/support/settings_files.h"
#include "tests/support/test_world.h"

namespace deflect {
namespace {
using nlohmann::json;

// Meant for well-formed literals: the parse result is dereferenced without a check.
LocalClock::LocalTime At(const char* iso) {
    return *LocalClock::ParseIso(iso);
}

Config OnPlatform(const char* platform) {
    Config config;
    config.platform = platform;
    config.ads.testDeviceId = "00AA11BB22CC33DD";
    return config;
}

// A level reduced to the failure notice. Its text starts at alpha 0, so an alpha of 1 later means
// the notice was shown.
json NoticeScene() {
    return {
        {"objects",
         {{{"name", "TextFailedToLoadAD"},
           {"components", {{{"type", "UiRect"}}, {{"type", "Text"}, {"color", {1, 0, 0, 0}}}}}}}}};
}

bool Logged(const std::string& line) {
    for (const std::string& logged : Log::Lines())
        if (logged == line) return true;
    return false;
}

class AdMobManagerTest : public ::testing::Test {
protected:
    explicit AdMobManagerTest(const char* platform = "android")
        : world(OnPlatform(platform)), ads(world.engine(), world.services().answers(), calls) {
        world.engine().run().ads = &ads;  // in place of the run's, to read its calls
        world.WriteScene(
            "InitialScene",
            {{"objects",
              {{{"name", "AdMobManager"}, {"components", {{{"type", "AdMobManager"}}}}}}}});
        // The title has no notice object, which the test of a failure without a notice relies on.
        world.WriteScene("TitleScreenScene", {{"objects", json::array()}});
        for (const char* level :
             {"Level_1", "Level_7", "Level_8", "Level_30", "Prototype1", "SurvivalMode_0"})
            world.WriteScene(level, NoticeScene());
        // Deadlines count from this moment: three hours give 23:55:00 on the same day and thirty
        // seconds give 20:55:30.
        world.engine().clock().Fix(At("2026-12-22T20:55:00"), 0);
    }
    void StartGame() {
        world.Start("InitialScene");
        // Start has run one frame; these let the start-up reach the title scene by itself.
        world.RunFrames(2);
    }
    // The game started and the player is in the level.
    void EnterLevel(const char* level) {
        StartGame();
        world.engine().LoadScene(level);
        world.RunFrames(2);
    }
    // The skip: the rewarded ad loaded at start is shown and ends so.
    void WatchRewardedAd(const char* outcome) {
        manager().ShowRewardAd();
        // An assertion in a helper leaves only the helper, so the calling test still runs on after
        // a failure here.
        ASSERT_TRUE(ads.EndShownAd(outcome));
        // The outcome takes effect over the following frames, including a change of level.
        world.RunFrames(2);
    }
    // Works in whatever scene is active, because the manager's object is kept across loads.
    AdMobManager& manager() { return world.Get<AdMobManager>("AdMobManager"); }
    std::string Scene() { return world.engine().ActiveScene().name; }
    std::string Cooldown() {
        return world.settings().GetString(keys::kNextAvilabelTimeToShowRewardAD);
    }
    float NoticeAlpha() { return world.Get<Text>("TextFailedToLoadAD").color.a; }
    std::vector<std::string> Ops() const {
        std::vector<std::string> ops;
        for (const json& call : calls.List()) ops.push_back(call["op"]);
        return ops;
    }

    // The order of these members matters: ads is built from the world and from calls, and members
    // are initialised in the order they are declared.
    testing::TestWorld world;
    ServiceCalls calls;
    EmulatedAds ads;
};

TEST_F(AdMobManagerTest, StartUpConfiguresThePreloadsAndLeadsToTheTitle) {
    world.settings().SetFloat(keys::kInterstitialAdCount, 7.5f);
    StartGame();
    EXPECT_EQ(Scene(), "TitleScreenScene");
    EXPECT_TRUE(world.Object("AdMobManager").KeptAcrossLoads());
    EXPECT_EQ(Ops(), (std::vector<std::string>{"SetRequestConfiguration", "LoadInterstitial",
                                               "LoadRewarded"}));
    EXPECT_EQ(calls.List()[0]["testDeviceIds"], json::array({"00AA11BB22CC33DD"}));
    EXPECT_EQ(calls.List()[1]["adUnit"], Config{}.ads.interstitialTestUnit);
    EXPECT_EQ(calls.List()[2]["adUnit"], Config{}.ads.rewardedTestUnit);
    EXPECT_TRUE(Logged("전면광고로드함"));
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_FLOAT_EQ(world.settings().GetFloat(keys::kInterstitialAdCount, -1), 0)
        << "a player who never died starts counting afresh";
    EXPECT_FLOAT_EQ(world.settings().GetFloat(keys::kTermOfInterstitialAd), 10);
}

TEST_F(AdMobManagerTest, ThePacingCounterCarriesOverOnceThePlayerHasDied) {
    world.settings().SetBool(keys::kWhetherUserPlayedMoreThanOnce, true);
    world.settings().SetFloat(keys::kInterstitialAdCount, 7.5f);
    StartGame();
    EXPECT_FLOAT_EQ(world.settings().GetFloat(keys::kInterstitialAdCount), 7.5f);
}

TEST_F(AdMobManagerTest, ARewardSkipsTheLevel) {
    EnterLevel("Level_7");
    // An earlier skip is already stored, so the result shows that the new level is appended after
    // an underscore and does not replace it.
    world.settings().SetString(keys::kSkippedLevels, "3");
    WatchRewardedAd("reward");
    EXPECT_EQ(world.settings().GetString(keys::kSkippedLevels), "3_7");
    EXPECT_EQ(Cooldown(), "2026-12-22T23:55:00");
    const auto left = RewardAdCooldownLeft(world.engine());
    ASSERT_TRUE(left);
    EXPECT_NEAR(left->count(), 3 * 3600, 1);
    EXPECT_EQ(Scene(), "Level_8");
    EXPECT_TRUE(Logged("광고 완주 안 함.")) << "the close follows the reward";
    EXPECT_EQ(Ops().back(), "LoadRewarded") << "the next rewarded ad loads at once";
}

TEST_F(AdMobManagerTest, ARewardWhoseSkipCannotBeStoredStartsNoCooldown) {
    EnterLevel("Level_7");
    const std::filesystem::path data = world.Root() / "data";
    // Done only after the level is entered, since the start-up writes settings of its own.
    testing::FillDiskAfter(data / SqliteSettingsStore::kDatabaseFileName, 1);
    WatchRewardedAd("reward");
    // A second store over the same folder reads what reached the disk, whatever the running
    // world's store still holds in memory.
    SqliteSettingsStore onDisk(data);
    EXPECT_FALSE(onDisk.HasKey(keys::kNextAvilabelTimeToShowRewardAD));
    EXPECT_FALSE(onDisk.HasKey(keys::kSkippedLevels));
    EXPECT_EQ(Scene(), "Level_8") << "the run goes on with the skip";
}

TEST_F(AdMobManagerTest, TheLastLevelIsRecordedButLeadsNowhere) {
    EnterLevel("Level_30");
    WatchRewardedAd("reward");
    // Level 30 has no successor: the skip is stored as usual, but the scene stays.
    EXPECT_EQ(world.settings().GetString(keys::kSkippedLevels), "30");
    EXPECT_EQ(Scene(), "Level_30");
}

// Survival's number is 0: a reward there once recorded level "0", started the cooldown and led
// to the first level.
TEST_F(AdMobManagerTest, ARewardOutsideABasicLevelRecordsNothingAndGoesOn) {
    // Both scenes share one world and one settings store, so a key written by the first would also
    // fail the second.
    for (const char* scene : {"Prototype1", "SurvivalMode_0"}) {
        EnterLevel(scene);
        WatchRewardedAd("reward");
        EXPECT_FALSE(world.settings().HasKey(keys::kSkippedLevels)) << scene;
        EXPECT_FALSE(world.settings().HasKey(keys::kNextAvilabelTimeToShowRewardAD)) << scene;
        EXPECT_EQ(Scene(), scene);
    }
}

TEST_F(AdMobManagerTest, AFailedLoadShowsTheNoticeAndReplacesTheCooldownWithThirtySeconds) {
    EnterLevel("Level_7");
    // Puts a cooldown in place first, so the check below shows that the failure overwrites a
    // stored deadline.
    StartRewardAdCooldown(world.engine(), kRewardCooldownSeconds);
    // With no ad on screen, the outcome is held for a coming load instead of ending a shown ad.
    ads.EndShownAd("fail-load");  // the reload right after the show fails
    WatchRewardedAd("close");
    EXPECT_EQ(Cooldown(), "2026-12-22T20:55:30");
    EXPECT_FLOAT_EQ(NoticeAlpha(), 1);
    EXPECT_TRUE(Logged("광고 불러오기 실패"));
    EXPECT_EQ(Scene(), "Level_7");
}

TEST_F(AdMobManagerTest, AFailedShowShowsTheNoticeOnly) {
    EnterLevel("Level_7");
    WatchRewardedAd("fail-show");
    EXPECT_FLOAT_EQ(NoticeAlpha(), 1);
    EXPECT_TRUE(Logged("광고 띄우기 실패"));
    EXPECT_FALSE(world.settings().HasKey(keys::kNextAvilabelTimeToShowRewardAD));
}

TEST_F(AdMobManagerTest, AFailureWhereThereIsNoNoticeIsHarmless) {
    ads.EndShownAd("fail-load");  // both preloads fail; the rewarded one's answer comes on
    ads.EndShownAd("fail-load");  // the title screen
    StartGame();
    EXPECT_EQ(Scene(), "TitleScreenScene");
    EXPECT_EQ(Cooldown(), "2026-12-22T20:55:30");
}

TEST_F(AdMobManagerTest, ADueInterstitialShowsAndTheNextOneLoads) {
    EnterLevel("Level_7");
    // Exactly the stored term of 10, which already counts as due; 9.75 further down does not.
    world.settings().SetFloat(keys::kInterstitialAdCount, 10);
    // Starts null so that the call has to find the manager and hand it back through this pointer.
    AdMobManager* cached = nullptr;
    EXPECT_TRUE(AdMobManager::ShowInterstitialAd(world.engine(), cached));
    EXPECT_EQ(cached, &manager());
    EXPECT_TRUE(ads.AdOnScreen());
    EXPECT_FLOAT_EQ(world.settings().GetFloat(keys::kInterstitialAdCount, -1), 0);
    const std::vector<std::string> ops = Ops();
    // Only the last three calls are compared, because the start-up preloads come before them.
    EXPECT_EQ(
        std::vector<std::string>(ops.end() - 3, ops.end()),
        (std::vector<std::string>{"ShowInterstitial", "ReleaseInterstitial", "LoadInterstitial"}));
    // Nothing ends this ad by hand: it closes on its own within these 186 frames.
    world.RunSeconds(3.1);
    EXPECT_TRUE(Logged("전면광고 성공")) << "the released ad on screen still reports its close";

    world.settings().SetFloat(keys::kInterstitialAdCount, 9.75f);
    EXPECT_FALSE(AdMobManager::ShowInterstitialAd(world.engine(), cached));
}

// TEST_F builds its fixture without arguments, so another platform needs a class of its own.
class DesktopAdMobManagerTest : public AdMobManagerTest {
protected:
    DesktopAdMobManagerTest() : AdMobManagerTest("desktop") {}
};

TEST_F(DesktopAdMobManagerTest, OffAndroidNothingLoadsButTheStartGoesOn) {
    StartGame();
    EXPECT_EQ(Ops(), (std::vector<std::string>{"SetRequestConfiguration"}));
    EXPECT_EQ(Scene(), "TitleScreenScene");
    EXPECT_FLOAT_EQ(world.settings().GetFloat(keys::kTermOfInterstitialAd), 10);
}

TEST_F(DesktopAdMobManagerTest, ADueCounterIsResetThoughNoInterstitialShows) {
    StartGame();
    world.settings().SetFloat(keys::kInterstitialAdCount, 12);
    AdMobManager* cached = nullptr;
    EXPECT_FALSE(AdMobManager::ShowInterstitialAd(world.engine(), cached));
    // The pointer stays unset off Android, yet the counter below is still cleared, so 12 does not
    // remain due.
    EXPECT_EQ(cached, nullptr);
    EXPECT_FLOAT_EQ(world.settings().GetFloat(keys::kInterstitialAdCount, -1), 0);
}

}  // namespace
}  // namespace deflect
