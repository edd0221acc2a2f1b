#pragma once
// Interstitial pacing: clears, survival deaths and restarts add to a stored counter, and an
// interstitial falls due once the counter reaches the stored term. Every screen that offers an
// interstitial asks here, so the rule lives once.

#include "platform/settings/settings_store.h"

namespace deflect {

struct PacingDecision {
    bool due = false;
    float counterAfter = 0;  // what the counter holds after the test
};

// A counter equal to the term is due; a due test starts the count again from 0.
PacingDecision PaceInterstitial(float counter, float term);

// The test over the stored counter and term (each 0 when missing); stores 0 when it answers true.
bool IsTimeToShowInterstitialAd(SettingsStore& settings);

// Whether an interstitial is due, changing nothing.
bool IsInterstitialAdDue(SettingsStore& settings);

}  // namespace deflect
