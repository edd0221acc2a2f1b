/*
 * Moves the four progress values between two sets of keys in the settings store, their own and a
 * kept set. A restore copies the first set to the second before it overwrites anything, and an
 * undo copies them back and empties the kept set. A value that is not stored travels as an unset
 * optional, so its absence is carried over too. A separate marker key tells whether an undo is on
 * offer.
 */
#include "game/front_end/restore_undo.h"

#include "game/rules/settings_keys.h"
#include "platform/settings/settings_store.h"
#include "platform/settings/settings_transaction.h"

namespace deflect {
namespace {

// Where the four values live: their own keys, or the keys that keep them for the undo.
struct ProgressKeys {
    const char* saveData;
    const char* bestSurvivalModeScore;
    const char* playLogs;
    const char* theNumberOfPlayLogs;
};

constexpr ProgressKeys kStored{keys::kSaveData, keys::kBestSurvivalModeScore, keys::kPlayLogs,
                               keys::kTheNumberOfPlayLogs};
constexpr ProgressKeys kKept{keys::kUndoRestoreSaveData, keys::kUndoRestoreBestSurvivalModeScore,
                             keys::kUndoRestorePlayLogs, keys::kUndoRestoreTheNumberOfPlayLogs};

// The key is looked up first so that a stored empty text stays distinct from no value at all.
std::optional<std::string> ReadString(SettingsStore& settings, const char* key) {
    if (!settings.HasKey(key)) return std::nullopt;
    return settings.GetString(key);
}

std::optional<int32_t> ReadInt(SettingsStore& settings, const char* key) {
    if (!settings.HasKey(key)) return std::nullopt;
    return settings.GetInt(key);
}

// An unset value deletes the key, so whatever the target key held before cannot survive the copy.
void Write(SettingsStore& settings, const char* key, const std::optional<std::string>& value) {
    if (value)
        settings.SetString(key, *value);
    else
        settings.DeleteKey(key);
}

void Write(SettingsStore& settings, const char* key, const std::optional<int32_t>& value) {
    if (value)
        settings.SetInt(key, *value);
    else
        settings.DeleteKey(key);
}

ProgressValues Read(SettingsStore& settings, const ProgressKeys& keys) {
    return {ReadString(settings, keys.saveData), ReadInt(settings, keys.bestSurvivalModeScore),
            ReadString(settings, keys.playLogs), ReadInt(settings, keys.theNumberOfPlayLogs)};
}

void Write(SettingsStore& settings, const ProgressKeys& keys, const ProgressValues& values) {
    Write(settings, keys.saveData, values.saveData);
    Write(settings, keys.bestSurvivalModeScore, values.bestSurvivalModeScore);
    Write(settings, keys.playLogs, values.playLogs);
    Write(settings, keys.theNumberOfPlayLogs, values.theNumberOfPlayLogs);
}

}  // namespace

ProgressValues ReadProgressValues(SettingsStore& settings) {
    return Read(settings, kStored);
}

void KeepAsideBeforeRestore(SettingsStore& settings) {
    // Half-kept values are never offered: the marker goes first and comes back last.
    settings.DeleteKey(keys::kUndoRestoreKept);
    // If an earlier restore kept a best score of 900 and none is stored now, the kept 900 is
    // deleted here.
    Write(settings, kKept, Read(settings, kStored));
    settings.SetBool(keys::kUndoRestoreKept, true);
}

void StoreRestoredProgress(SettingsStore& settings, const ProgressValues& restored) {
    // Open until the function ends, so the keeping aside and the new values share one transaction.
    SettingsTransaction transaction(settings);
    KeepAsideBeforeRestore(settings);
    // Unlike in `Write`, an unset value is skipped here, so the local one stays.
    if (restored.saveData) settings.SetString(keys::kSaveData, *restored.saveData);
    if (restored.bestSurvivalModeScore)
        settings.SetInt(keys::kBestSurvivalModeScore, *restored.bestSurvivalModeScore);
    if (restored.playLogs) settings.SetString(keys::kPlayLogs, *restored.playLogs);
    if (restored.theNumberOfPlayLogs)
        settings.SetInt(keys::kTheNumberOfPlayLogs, *restored.theNumberOfPlayLogs);
}

// The kept values could not answer this themselves: all four may be absent when nothing was stored
// before the restore.
bool CanUndoRestore(SettingsStore& settings) {
    return settings.HasKey(keys::kUndoRestoreKept);
}

bool UndoRestore(SettingsStore& settings) {
    if (!CanUndoRestore(settings)) return false;
    SettingsTransaction transaction(settings);
    // Must come before the kept keys are emptied below.
    Write(settings, kStored, Read(settings, kKept));
    settings.DeleteKey(keys::kUndoRestoreKept);
    Write(settings, kKept, ProgressValues{});
    return true;
}

}  // namespace deflect
