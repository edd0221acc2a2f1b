/*
 * Checks how a reward-ad cooldown is stored, read back and measured against a clock pinned to
 * 20:55 on one evening. Starting a cooldown writes its end time to the settings as text, and
 * reading turns that text back into a time. The cases therefore cover the text written as well as
 * older or unusable texts put there directly.
 */
#include "game/services/reward_ad_cooldown.h"

#include <gtest/gtest.h>

#include "game/rules/settings_keys.h"
#include "tests/support/test_world.h"

namespace deflect {
namespace {

LocalClock::LocalTime At(const char* iso) {
    return *LocalClock::ParseIso(iso);
}

class RewardAdCooldownTest : public ::testing::Test {
protected:
    RewardAdCooldownTest() { world.engine().clock().Fix(At("2026-12-22T20:55:00"), 0); }
    testing::TestWorld world;
    // Bound to the store inside world, so world must stay declared above it.
    SettingsStore& settings = world.settings();
};

TEST_F(RewardAdCooldownTest, StoredCultureFreeAndReadBackUnderEveryCulture) {
    StartRewardAdCooldown(world.engine(), kRewardCooldownSeconds);
    // Three hours after the pinned 20:55, which is 10800 seconds.
    EXPECT_EQ(settings.GetString(keys::kNextAvilabelTimeToShowRewardAD), "2026-12-22T23:55:00");
    for (const char* culture : {"en-US", "de-DE", "ko-KR", "fi-FI"})
        EXPECT_EQ(ReadRewardAdCooldown(settings, CultureNamed(culture)), At("2026-12-22T23:55:00"))
            << culture;
    const auto left = RewardAdCooldownLeft(world.engine());
    ASSERT_TRUE(left);
    EXPECT_NEAR(left->count(), kRewardCooldownSeconds, 1e-6);
}

TEST_F(RewardAdCooldownTest, APassedCooldownLeavesANegativeTime) {
    StartRewardAdCooldown(world.engine(), kLoadFailureCooldownSeconds);
    world.engine().clock().Advance(LocalClock::Duration(45));
    // A 30-second cooldown looked at 45 seconds later gives 30 - 45 = -15: the result is not
    // clamped to zero.
    EXPECT_NEAR(RewardAdCooldownLeft(world.engine())->count(), -15, 1e-6);
}

// What earlier builds stored, the culture's general date-and-time text, still reads in the run's
// culture.
TEST_F(RewardAdCooldownTest, TheCulturesTextOfEarlierBuildsStillReads) {
    const struct {
        const char* culture;
        const char* text;
    } cases[] = {{"en-US", "12/22/2026 11:55:00 PM"}, {"de-DE", "22.12.2026 23:55:00"}};
    for (const auto& c : cases) {
        settings.SetString(keys::kNextAvilabelTimeToShowRewardAD, c.text);
        EXPECT_EQ(ReadRewardAdCooldown(settings, CultureNamed(c.culture)),
                  At("2026-12-22T23:55:00"))
            << c.text;
    }
}

TEST_F(RewardAdCooldownTest, NoneStoredOrAnUnreadableTextIsNoCooldown) {
    EXPECT_FALSE(RewardAdCooldownLeft(world.engine()));
    // The last text reads under de-DE, as the test above shows, but not in this run's culture; the
    // fourth has a month 13.
    for (const char* text :
         {"", "soon", "2026-12-22 23:55:00", "2026-13-22T23:55:00", "22.12.2026 23:55:00"}) {
        settings.SetString(keys::kNextAvilabelTimeToShowRewardAD, text);
        EXPECT_FALSE(RewardAdCooldownLeft(world.engine())) << text;
    }
}

}  // namespace
}  // namespace deflect
