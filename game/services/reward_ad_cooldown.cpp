#include "game/services/reward_ad_cooldown.h"

#include <chrono>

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

void WriteRewardAdCooldown(SettingsStore& settings, LocalClock::LocalTime until,
                           const Culture& culture) {
    settings.SetString(keys::kNextAvilabelTimeToShowRewardAD,
                       FormatGeneralDateTime(until, culture));
}

std::optional<LocalClock::LocalTime> ReadRewardAdCooldown(SettingsStore& settings,
                                                          const Culture& culture) {
    if (!settings.HasKey(keys::kNextAvilabelTimeToShowRewardAD)) return std::nullopt;
    return ParseGeneralDateTime(settings.GetString(keys::kNextAvilabelTimeToShowRewardAD, ""),
                                culture);
}

void StartRewardAdCooldown(Engine& engine, double seconds) {
    const auto length =
        std::chrono::duration_cast<std::chrono::microseconds>(LocalClock::Duration(seconds));
    WriteRewardAdCooldown(engine.settings(), engine.Now() + length, RunCulture(engine));
}

std::optional<LocalClock::Duration> RewardAdCooldownLeft(Engine& engine) {
    const std::optional<LocalClock::LocalTime> until =
        ReadRewardAdCooldown(engine.settings(), RunCulture(engine));
    if (!until) return std::nullopt;
    return LocalClock::Duration(*until - engine.Now());
}

}  // namespace deflect
