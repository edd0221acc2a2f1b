#pragma once
// The reward-ad cooldown ("NextAvilabelTimeToShowRewardAD"): the local time before which no
// rewarded ad is offered, to the second. It is stored culture-free ("2026-12-22T23:55:00"), so a
// player who changes the culture keeps it; the culture's general date-and-time text that earlier
// builds stored is still read, in the culture of the run. A reward starts a three-hour cooldown,
// a failed load a thirty-second one.

#include <optional>

#include "platform/culture/culture.h"
#include "platform/culture/local_clock.h"
#include "platform/settings/settings_store.h"

namespace deflect {

class Engine;

inline constexpr double kRewardCooldownSeconds = 3 * 60 * 60;
inline constexpr double kLoadFailureCooldownSeconds = 30;

void WriteRewardAdCooldown(SettingsStore& settings, LocalClock::LocalTime until);
// Nullopt when none is stored, or when the stored text reads neither culture-free nor as a time
// in the culture: such a cooldown is no cooldown.
std::optional<LocalClock::LocalTime> ReadRewardAdCooldown(SettingsStore& settings,
                                                          const Culture& culture);

// The same over the run's settings, clock and culture.
void StartRewardAdCooldown(Engine& engine, double seconds);
// What is left of the cooldown (negative once it has passed); nullopt when there is none.
std::optional<LocalClock::Duration> RewardAdCooldownLeft(Engine& engine);

}  // namespace deflect
