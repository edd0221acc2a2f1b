#pragma once
// The options page's cloud backup and restore of the progress (the record, the best score, the
// play log and its count, four saved games of text), and the undo of a restore. Each runs as one
// timed sequence that awaits the services' answers, behind a confirmation panel and under the
// busy panel, and ends on an outcome panel that the player closes: a backup is done only once
// every save is stored; a restore stores nothing until every read is in, then everything at once,
// and one that fails changes nothing. From a confirmation to the closing of its outcome the back
// key stays away (`isWorkingWithCloud`). Where the platform has no cloud saves, the operations
// that would open or run them write their line and do nothing else.

#include <string>

#include "platform/engine/sequence.h"

namespace deflect {

class UINotStage;
struct ObjectRef;

class CloudBackupFlow {
public:
    explicit CloudBackupFlow(UINotStage& ui) : ui_(ui) {}

    void OpenPanelCautionBeforeBackUp();
    void ClosePanelCautionBeforeBackUp();
    void PlayGameCloudDataSave();
    void OpenPanelCautionBeforeRestore();
    void ClosePanelCautionBeforeRestore();
    void PlayGameCloudDataLoad();
    void ClosePanelSavingDataToCloudIsDone();
    void ClosePanelSavingDataToCloudIsFailed();
    void ClosePanelLoadingDataToCloudIsDone();
    void ClosePanelLoadingDataToCloudIsFailed();

    void BtUndoRestore();
    // The undo is offered while a restore's replaced values are kept.
    void ShowUndoRestore();

    // Ends the backup or restore under way: nothing more is shown or stored. The data reset
    // calls it, so no answer still coming lands in the emptied store.
    void End() { ++flow_; }

private:
    Sequence BackUp(std::string record, std::string bestScore, std::string playLogs);
    Sequence Restore();
    void EndCloudWork(const ObjectRef& outcomePanel);
    void ClosePanel(const ObjectRef& panel);

    UINotStage& ui_;
    // Which flow is the live one: each flow takes the next number and stops once it is not.
    int flow_ = 0;
};

}  // namespace deflect
