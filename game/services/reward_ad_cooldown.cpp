/*
 * Keeps the end of the rewarded ad's cooldown in the settings as text and works out the time left
 * from the engine's clock. Because an end time is stored and not a countdown, nothing has to be
 * updated while the wait runs. One key holds it, so a new cooldown replaces a running one.
 */
#include "game/services/reward_ad_cooldown.h"

#include <chrono>
#include <string>

#include "game/rules/settings_keys.h"
#include "platform/culture/culture_date_time.h"
#include "platform/engine/engine.h"

namespace deflect {
namespace {
// Read every frame while the skip panel is open, so an unknown culture must not log each time;
// it reads as en-US, as CultureNamed reports elsewhere.
const Culture& RunCulture(Engine& engine) {
    const std::string& name = engine.config().culture;
    return CultureNamed(IsKnownCulture(name) ? std::string_view(name) : "en-US");
}
}  // namespace

void WriteRewardAdCooldown(SettingsStore& settings, LocalClock::LocalTime until) {
    settings.SetString(keys::kNextAvilabelTimeToShowRewardAD, LocalClock::FormatIso(until));
}

std::optional<LocalClock::LocalTime> ReadRewardAdCooldown(SettingsStore& settings,
                                                          const Culture& culture) {
    if (!settings.HasKey(keys::kNextAvilabelTimeToShowRewardAD)) return std::nullopt;
    const std::string text = settings.GetString(keys::kNextAvilabelTimeToShowRewardAD, "");
    // WriteRewardAdCooldown stores ISO text, so that form is tried first; other text is read as a
    // general date and time in the given culture.
    if (std::optional<LocalClock::LocalTime> until = LocalClock::ParseIso(text)) return until;
    return ParseGeneralDateTime(text, culture);
}

void StartRewardAdCooldown(Engine& engine, double seconds) {
    // The length is cut to whole microseconds: 1.5 seconds adds 1500000 of them.
    const auto length =
        std::chrono::duration_cast<std::chrono::microseconds>(LocalClock::Duration(seconds));
    WriteRewardAdCooldown(engine.settings(), engine.Now() + length);
}

std::optional<LocalClock::Duration> RewardAdCooldownLeft(Engine& engine) {
    const std::optional<LocalClock::LocalTime> until =
        ReadRewardAdCooldown(engine.settings(), RunCulture(engine));
    if (!until) return std::nullopt;
    // The result reaches zero and goes below it once the end has passed: 30 seconds later it is
    // minus 30 seconds. Callers must therefore tell a negative value from no value, which means
    // that no end time could be read.
    return LocalClock::Duration(*until - engine.Now());
}

}  // namespace deflect
