#pragma once
// The stage select: before its first frame it shows the difficulty, grades each level's card and
// opens the entrances from the progress record and the skipped levels, shows the best survival
// score and scrolls to the third the player left. It enters survival mode, and its back key leads
// to the title unless the panel that refuses survival is open.

#include <cstdint>

#include "game/front_end/front_end_screen.h"
#include "platform/engine/sequence.h"

namespace deflect {

class UINotStage;

class StageSelect final : public FrontEndScreen {
public:
    explicit StageSelect(UINotStage& ui) : ui_(ui) {}

    void OnFirstFrame() override;
    void OnBackKey() override;

    void BtEnterSurvivalMode();
    void OnOffPanelRejectEnteringSurvivalMode();
    // Debug controls only.
    void BtOpenAllLevels();

private:
    void ShowGradesAndOpenLevels();
    void ShowBestScoreOfSurvivalMode();
    void SetPosXInStageSelectScene();
    void SetEntranceUsable(int32_t level, bool usable);
    // Real-time waits; the survival scene shows only once the screen is black.
    Sequence LoadAsyncSurvivalModeScene(float timeToWait);

    UINotStage& ui_;
};

}  // namespace deflect
