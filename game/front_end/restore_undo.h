#pragma once
// A cloud restore replaces the local progress record, best score and play log, even with an
// older backup's. Before it writes, the four values are kept aside in the store, and the options
// page can put them back once, until the next restore or the data reset.

#include <cstdint>
#include <optional>
#include <string>

namespace deflect {

class SettingsStore;

// The four values a restore replaces; unset where nothing is stored.
struct ProgressValues {
    std::optional<std::string> saveData;
    std::optional<int32_t> bestSurvivalModeScore;
    std::optional<std::string> playLogs;
    std::optional<int32_t> theNumberOfPlayLogs;
    friend bool operator==(const ProgressValues&, const ProgressValues&) = default;
};

ProgressValues ReadProgressValues(SettingsStore& settings);

// Keeps the four values as they stand now, replacing whatever an earlier restore kept.
void KeepAsideBeforeRestore(SettingsStore& settings);
// The restore itself: keeps the four values aside and stores each value that came back, in one
// transaction, so a restore is on the disk whole or not at all.
void StoreRestoredProgress(SettingsStore& settings, const ProgressValues& restored);
bool CanUndoRestore(SettingsStore& settings);
// Puts the kept values back (a value that was not stored is deleted again) and forgets them.
// False, changing nothing, when nothing is kept.
bool UndoRestore(SettingsStore& settings);

}  // namespace deflect
