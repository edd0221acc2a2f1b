#pragma once
// The level's speed and its holds: the difficulty's time scale, the pause panel with its back
// key (and the player looking away) and its two-second resume countdown, and the how-to-play
// panel, which holds the level until it is closed.

#include "platform/engine/sequence.h"

namespace deflect {

class UIManager;

class LevelPause {
public:
    explicit LevelPause(UIManager& ui) : ui_(ui) {}

    void ApplyDifficultyTimeScale();
    // Stops the level, keeping its speed for the release.
    void HoldLevel();
    // The difficulty's speed; a stored difficulty that names none (no button can mend it) gives
    // back the speed the level had, where it once left the level frozen at 0.
    void ReleaseLevel();

    void OnOffPanelPause();
    // Every frame: the back key, or a player who looked away, toggles the pause of a ball in play.
    void BackKeyToOnoffPanelPause();
    void OnOffPanelHowToPlay();

private:
    Sequence ResumeGameAfterWaiting(float secondsToWait);

    UIManager& ui_;
    float timeScaleBeforeHold_ = 1;
};

}  // namespace deflect
