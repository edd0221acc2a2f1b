/*
 * Carries the player's records to and from cloud saves, one sequence for each direction, and shows
 * the panels around that work. A caution panel leads to the backup or the restore, a loading panel
 * covers the waits, and EndCloudWork swaps it for a done or failed panel. Both sequences share
 * flow_, so starting either one retires whichever was still waiting. The restore gathers and
 * checks its values before it writes any setting, then refreshes the undo button and the summary.
 */
#include "game/front_end/cloud_backup_flow.h"

#include <functional>
#include <optional>
#include <string_view>
#include <tuple>

#include <fmt/format.h>

#include "game/front_end/panels.h"
#include "game/front_end/restore_summary.h"
#include "game/front_end/restore_undo.h"
#include "game/front_end/restored_number.h"
#include "game/front_end/ui_not_stage.h"
#include "game/rules/settings_keys.h"
#include "game/services/gpgs_binder.h"
#include "platform/culture/culture.h"
#include "platform/engine/answer.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/settings/settings_store.h"

namespace deflect {
namespace {
// The backup writes under these names and the restore reads them back, so changing one cuts the
// restore off from saves stored under the old name.
constexpr const char* kCloudSaveData = "BasicLevelSaveData";
constexpr const char* kCloudBestScore = "BestSurvivalModeScore";
constexpr const char* kCloudPlayLogs = "PlayLogs";
constexpr const char* kCloudTheNumberOfPlayLogs = "TheNumberOfPlayLogs";

// What each operation writes in place of its work where there are no cloud saves.
constexpr const char* kNotOpeningBackUp =
    "안드로이드 플랫폼이 아니므로, 데이터 백업 창을 열지 않음.";
constexpr const char* kNotClosingBackUp =
    "안드로이드 플랫폼이 아니므로, 데이터 백업 창을 닫지 않음.";
constexpr const char* kNotOpeningRestore = "안드로이드 플랫폼이 아니므로, Restore 창을 열지 않음.";
constexpr const char* kNotBackingUp =
    "안드로이드 플랫폼이 아니므로 클라우드 데이터 저장을 하지 않았다.";
constexpr const char* kNotRestoring =
    "안드로이드 플랫폼이 아니므로 클라우드 데이터 로드를 하지 않았다.";

// Callers return at once on false, before they touch a panel, the flag or the cloud.
bool OfferedElseSay(Engine& engine, std::string_view line) {
    if (engine.app().HasCloudSaves()) return true;
    Log::Write(line);
    return false;
}

using Saved = Answer<bool>;
using Loaded = Answer<bool, std::string>;

// Reads the answer's first value, so call it only after the wait for Arrived has ended.
bool Succeeded(Saved& saved) {
    return std::get<0>(saved.Get());
}

// The text read, or none when the read failed.
std::optional<std::string> TextOf(Loaded& loaded) {
    // None means a failed read, while a read that found no text gives an empty string; Restore
    // treats the two differently. It also calls this up to three times for the same count, so
    // reading an answer must not use it up.
    if (!std::get<0>(loaded.Get())) return std::nullopt;
    return std::get<1>(loaded.Get());
}
}  // namespace

// --- the panels ------------------------------------------------------------------------------

void CloudBackupFlow::OpenPanelCautionBeforeBackUp() {
    if (!OfferedElseSay(ui_.engine(), kNotOpeningBackUp)) return;
    ui_.isWorkingWithCloud = true;
    Show(ui_.panelCautionBeforeBackUp, true);
}

void CloudBackupFlow::ClosePanelCautionBeforeBackUp() {
    if (!OfferedElseSay(ui_.engine(), kNotClosingBackUp)) return;
    ClosePanel(ui_.panelCautionBeforeBackUp);
}

void CloudBackupFlow::OpenPanelCautionBeforeRestore() {
    if (!OfferedElseSay(ui_.engine(), kNotOpeningRestore)) return;
    ui_.isWorkingWithCloud = true;
    Show(ui_.panelCautionBeforeRestore, true);
}

void CloudBackupFlow::ClosePanelCautionBeforeRestore() {
    ClosePanel(ui_.panelCautionBeforeRestore);
}

void CloudBackupFlow::ClosePanelSavingDataToCloudIsDone() {
    ClosePanel(ui_.panelSavingDataToCloudIsDone);
}

void CloudBackupFlow::ClosePanelSavingDataToCloudIsFailed() {
    ClosePanel(ui_.panelSavingDataToCloudIsFailed);
}

void CloudBackupFlow::ClosePanelLoadingDataToCloudIsDone() {
    ClosePanel(ui_.panelLoadingDataFromCloudIsDone);
}

void CloudBackupFlow::ClosePanelLoadingDataToCloudIsFailed() {
    ClosePanel(ui_.panelLoadingDataFromCloudIsFailed);
}

// Clears the flag that opening a caution panel set. Caution and outcome panels both close through
// here, so the flag drops whether the player backs out or dismisses the result.
void CloudBackupFlow::ClosePanel(const ObjectRef& panel) {
    ui_.isWorkingWithCloud = false;
    Show(panel, false);
}

// Leaves isWorkingWithCloud as it is: the work counts as going on until the outcome panel is
// closed.
void CloudBackupFlow::EndCloudWork(const ObjectRef& outcomePanel) {
    Show(ui_.panelLoadingCloud, false);
    Show(outcomePanel, true);
}

// --- the backup ------------------------------------------------------------------------------

void CloudBackupFlow::PlayGameCloudDataSave() {
    if (!OfferedElseSay(ui_.engine(), kNotBackingUp)) return;
    // Hidden with Show rather than ClosePanel, which would clear isWorkingWithCloud just as the
    // work begins.
    Show(ui_.panelCautionBeforeBackUp, false);
    Show(ui_.panelLoadingCloud, true);
    SettingsStore& settings = ui_.engine().settings();
    // With no progress record there is nothing to back up, so the failed panel appears without a
    // cloud call.
    if (!settings.HasKey(keys::kSaveData)) {
        EndCloudWork(ui_.panelSavingDataToCloudIsFailed);
        return;
    }
    // Taken now; the line count only when it is sent.
    ui_.StartSequence(BackUp(settings.GetString(keys::kSaveData),
                             fmt::format("{}", settings.GetInt(keys::kBestSurvivalModeScore)),
                             settings.GetString(keys::kPlayLogs)));
}

Sequence CloudBackupFlow::BackUp(std::string record, std::string bestScore, std::string playLogs) {
    // This run's own number. If a backup holds 3 and a restore then starts, flow_ becomes 4; the
    // backup wakes from its wait, sees 3 against 4 and ends without touching the panels, which now
    // belong to the restore.
    const int flow = ++flow_;
    Engine& engine = ui_.engine();
    GPGSBinder binder = GPGSBinder::Of(engine);
    const ObjectRef& failed = ui_.panelSavingDataToCloudIsFailed;

    Saved recordSaved;
    binder.SaveCloud(kCloudSaveData, record, recordSaved.Callback());
    co_await WaitUntil(recordSaved.Arrived());
    if (flow != flow_) co_return;
    // The saves before the last pair go one at a time, so a failed record ends the backup before
    // the score is sent.
    if (!Succeeded(recordSaved)) {
        EndCloudWork(failed);
        co_return;
    }

    Saved scoreSaved;
    binder.SaveCloud(kCloudBestScore, bestScore, scoreSaved.Callback());
    co_await WaitUntil(scoreSaved.Arrived());
    if (flow != flow_) co_return;
    // The record is already stored by now and is not withdrawn when the score fails.
    if (!Succeeded(scoreSaved)) {
        EndCloudWork(failed);
        co_return;
    }

    // The play log and its count go side by side; the backup is done once both are stored.
    Saved logsSaved;
    Saved countSaved;
    binder.SaveCloud(kCloudPlayLogs, playLogs, logsSaved.Callback());
    binder.SaveCloud(kCloudTheNumberOfPlayLogs,
                     fmt::format("{}", engine.settings().GetInt(keys::kTheNumberOfPlayLogs)),
                     countSaved.Callback());
    // Captures the two answers by reference; they are locals of the sequence and live on across
    // the wait.
    const std::function<bool()> bothSaved = [&] {
        return logsSaved.Arrived()() && countSaved.Arrived()();
    };
    co_await WaitUntil(bothSaved);
    if (flow != flow_) co_return;
    // One failure of the two is enough for the failed panel, even though the other save went
    // through.
    EndCloudWork(Succeeded(logsSaved) && Succeeded(countSaved) ? ui_.panelSavingDataToCloudIsDone
                                                               : failed);
}

// --- the restore -----------------------------------------------------------------------------

void CloudBackupFlow::PlayGameCloudDataLoad() {
    if (!OfferedElseSay(ui_.engine(), kNotRestoring)) return;
    Show(ui_.panelCautionBeforeRestore, false);
    Show(ui_.panelLoadingCloud, true);
    ui_.StartSequence(Restore());
}

// Settings stay untouched until StoreRestoredProgress, so a failed read of the record or the
// score, a rejected value or a newer flow leaves the local progress as it was.
Sequence CloudBackupFlow::Restore() {
    const int flow = ++flow_;
    Engine& engine = ui_.engine();
    GPGSBinder binder = GPGSBinder::Of(engine);
    const ObjectRef& failed = ui_.panelLoadingDataFromCloudIsFailed;

    Loaded record;
    binder.LoadCloud(kCloudSaveData, record.Callback());
    co_await WaitUntil(record.Arrived());
    if (flow != flow_) co_return;
    const std::optional<std::string> recordText = TextOf(record);
    if (!recordText) {
        EndCloudWork(failed);
        co_return;
    }

    Loaded best;
    binder.LoadCloud(kCloudBestScore, best.Callback());
    co_await WaitUntil(best.Arrived());
    if (flow != flow_) co_return;
    const std::optional<std::string> bestText = TextOf(best);
    // A best score that is no number was written by something else than this game.
    const std::optional<int32_t> bestScore =
        bestText ? ParseRestoredNumber(*bestText) : std::nullopt;
    // Rejects a record that was read but is empty, and a score that failed to read or to parse;
    // bestScore is none in both of those cases.
    if (recordText->empty() || !bestScore) {
        EndCloudWork(failed);
        co_return;
    }

    // The play log and its count are read side by side; a failed read keeps its local value.
    Loaded logs;
    Loaded count;
    binder.LoadCloud(kCloudPlayLogs, logs.Callback());
    binder.LoadCloud(kCloudTheNumberOfPlayLogs, count.Callback());
    const std::function<bool()> bothRead = [&] { return logs.Arrived()() && count.Arrived()(); };
    co_await WaitUntil(bothRead);
    if (flow != flow_) co_return;
    // A count that failed to read and one that does not parse both become none here. The check
    // below tells them apart by whether any text arrived: the first is accepted, the second fails
    // the restore.
    const ProgressValues restored{
        *recordText, bestScore, TextOf(logs),
        TextOf(count) ? ParseRestoredNumber(*TextOf(count)) : std::nullopt};
    // A count that is no number was not written by this game either.
    if (TextOf(count) && !restored.theNumberOfPlayLogs) {
        EndCloudWork(failed);
        co_return;
    }

    SettingsStore& settings = engine.settings();
    // Read before the store overwrites these values, since the summary sets the old ones against
    // the restored ones.
    const ProgressValues replaced = ReadProgressValues(settings);
    StoreRestoredProgress(settings, restored);
    ShowUndoRestore();
    SetText(ui_.textRestoreSummary, RestoreSummary(replaced, restored, ui_.theNumberOfStages,
                                                   CultureNamed(engine.config().culture)));
    EndCloudWork(ui_.panelLoadingDataFromCloudIsDone);
}

// --- the undo --------------------------------------------------------------------------------

void CloudBackupFlow::ShowUndoRestore() {
    // The button follows what the settings say can be undone, so this runs after each change to
    // that: a restore stored or an undo tried.
    if (ui_.btUndoRestore)
        ui_.btUndoRestore->gameObject().SetActive(CanUndoRestore(ui_.engine().settings()));
}

void CloudBackupFlow::BtUndoRestore() {
    // Only an undo that took place is logged; the button is refreshed either way.
    if (UndoRestore(ui_.engine().settings())) Log::Write("the last cloud restore was undone");
    ShowUndoRestore();
}

}  // namespace deflect
