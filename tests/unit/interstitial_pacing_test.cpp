/*
 * Checks the rule that spaces out interstitial ads. PaceInterstitial is the pure decision on a
 * counter and a term, and the two functions on the settings store apply it:
 * IsTimeToShowInterstitialAd resets the counter when an ad is due, while IsInterstitialAdDue only
 * looks.
 */
#include "game/services/interstitial_pacing.h"

#include <gtest/gtest.h>

#include "game/rules/settings_keys.h"
#include "tests/support/test_world.h"

namespace deflect {
namespace {

// Due means the counter is at least the term. The counter then restarts at 0, so 10.25 against 10
// drops the extra 0.25, and otherwise it keeps its value.
TEST(InterstitialPacing, DueOnceTheCounterReachesTheTerm) {
    struct Case {
        const char* what;
        float counter, term;
        bool due;
        float counterAfter;
    };
    const Case cases[] = {
        {"one restart short", 9.75f, 10, false, 9.75f},
        {"equal is due", 10, 10, true, 0},
        {"past the term", 10.25f, 10, true, 0},
        {"a term of 0 makes every offer due", 0, 0, true, 0},
        {"nothing counted yet", 0, 10, false, 0},
        {"a short term", 2, 1.5f, true, 0},
    };
    for (const Case& c : cases) {
        const PacingDecision decision = PaceInterstitial(c.counter, c.term);
        EXPECT_EQ(decision.due, c.due) << c.what;
        EXPECT_FLOAT_EQ(decision.counterAfter, c.counterAfter) << c.what;
    }
}

class StoredPacingTest : public ::testing::Test {
protected:
    testing::TestWorld world;
    // A reference into world, so it must stay declared after it.
    SettingsStore& settings = world.settings();
};

TEST_F(StoredPacingTest, ADueTestResetsTheCounterAndAnEarlyOneChangesNothing) {
    settings.SetFloat(keys::kTermOfInterstitialAd, 10);
    settings.SetFloat(keys::kInterstitialAdCount, 9.75f);
    EXPECT_FALSE(IsTimeToShowInterstitialAd(settings));
    EXPECT_FLOAT_EQ(settings.GetFloat(keys::kInterstitialAdCount), 9.75f);

    settings.SetFloat(keys::kInterstitialAdCount, 10);
    EXPECT_TRUE(IsTimeToShowInterstitialAd(settings));
    // The fallback of -1 tells a stored 0 from a key that was removed.
    EXPECT_FLOAT_EQ(settings.GetFloat(keys::kInterstitialAdCount, -1), 0);
}

TEST_F(StoredPacingTest, MissingKeysReadAsZeroSoTheFirstOfferIsDue) {
    EXPECT_TRUE(IsTimeToShowInterstitialAd(settings));
    // Both keys read as 0, which counts as due, and the reset then stores the counter.
    EXPECT_TRUE(settings.HasKey(keys::kInterstitialAdCount));
}

TEST_F(StoredPacingTest, AskingWhetherOneIsDueLeavesTheCounter) {
    settings.SetFloat(keys::kTermOfInterstitialAd, 10);
    settings.SetFloat(keys::kInterstitialAdCount, 12);
    EXPECT_TRUE(IsInterstitialAdDue(settings));
    EXPECT_FLOAT_EQ(settings.GetFloat(keys::kInterstitialAdCount), 12);
}

}  // namespace
}  // namespace deflect
