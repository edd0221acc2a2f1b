/*
 * Compares the stored counter with the stored term, in one form that resets a due counter and one
 * that only looks.
 */
#include "game/services/interstitial_pacing.h"

#include "game/rules/settings_keys.h"

namespace deflect {
namespace {
PacingDecision StoredDecision(SettingsStore& settings) {
    return PaceInterstitial(settings.GetFloat(keys::kInterstitialAdCount, 0),
                            settings.GetFloat(keys::kTermOfInterstitialAd, 0));
}
}  // namespace

PacingDecision PaceInterstitial(float counter, float term) {
    // With a term of 10, a counter of 10 or 13 is due and returns to 0, the surplus dropped, while
    // 9 stays 9. With neither value stored, 0 against 0 is due.
    if (counter >= term) return {true, 0};
    return {false, counter};
}

bool IsTimeToShowInterstitialAd(SettingsStore& settings) {
    const PacingDecision decision = StoredDecision(settings);
    if (decision.due) settings.SetFloat(keys::kInterstitialAdCount, decision.counterAfter);
    return decision.due;
}

bool IsInterstitialAdDue(SettingsStore& settings) {
    return StoredDecision(settings).due;
}

}  // namespace deflect
