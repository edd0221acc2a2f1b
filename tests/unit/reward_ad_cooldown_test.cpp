/*
 * Checks the wait between reward ads, which is kept in the settings as a date and time text. The
 * clock is fixed at 20:55, so starting a cooldown stores a known end time, and the time left is
 * that end minus the clock's now.
 */
#include "game/services/reward_ad_cooldown.h"

#include <gtest/gtest.h>

#include "game/rules/settings_keys.h"
#include "tests/support/test_world.h"

namespace deflect {
namespace {

// The result is dereferenced unchecked, so the text must be valid ISO.
LocalClock::LocalTime At(const char* iso) {
    return *LocalClock::ParseIso(iso);
}

class RewardAdCooldownTest : public ::testing::Test {
protected:
    RewardAdCooldownTest() { world.engine().clock().Fix(At("2026-12-22T20:55:00"), 0); }
    testing::TestWorld world;
    // Declared after the world because it refers into it, and members are initialised in this
    // order.
    SettingsStore& settings = world.settings();
};

// Three hours after 20:55 is 23:55, written in the US twelve-hour form.
TEST_F(RewardAdCooldownTest, StoredAsTheCulturesDateTimeTextAndReadBack) {
    StartRewardAdCooldown(world.engine(), kRewardCooldownSeconds);
    EXPECT_EQ(settings.GetString(keys::kNextAvilabelTimeToShowRewardAD), "12/22/2026 11:55:00 PM");
    EXPECT_EQ(ReadRewardAdCooldown(settings, CultureNamed("en-US")), At("2026-12-22T23:55:00"));
    const auto left = RewardAdCooldownLeft(world.engine());
    ASSERT_TRUE(left);
    EXPECT_NEAR(left->count(), kRewardCooldownSeconds, 1e-6);
}

// The load failure cooldown is 30 seconds, so 45 seconds later -15 are left: a passed cooldown is
// still reported, not taken as none.
TEST_F(RewardAdCooldownTest, APassedCooldownLeavesANegativeTime) {
    StartRewardAdCooldown(world.engine(), kLoadFailureCooldownSeconds);
    world.engine().clock().Advance(LocalClock::Duration(45));
    EXPECT_NEAR(RewardAdCooldownLeft(world.engine())->count(), -15, 1e-6);
}

TEST_F(RewardAdCooldownTest, NoneStoredOrAnUnreadableTextIsNoCooldown) {
    EXPECT_FALSE(RewardAdCooldownLeft(world.engine()));
    // The last two are real dates in other formats, and they too count as unreadable.
    for (const char* text : {"", "soon", "2026-12-22T23:55:00", "22.12.2026 23:55:00"}) {
        settings.SetString(keys::kNextAvilabelTimeToShowRewardAD, text);
        EXPECT_FALSE(RewardAdCooldownLeft(world.engine())) << text;
    }
}

}  // namespace
}  // namespace deflect
