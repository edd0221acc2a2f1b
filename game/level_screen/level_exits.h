#pragma once
// The ways out of a level from its three panels: retry, back to the stage select and on to the
// next level. Each way is one route of a table (the panel whose buttons it disables and the
// loading circle it shows, its telemetry event, its waits, whether it stops the ball, runs the
// review check, counts towards an interstitial and offers one, and where it leads), and one
// sequence runs every route. Every wait is real time, so a way out runs while the level is
// paused.

#include "platform/engine/sequence.h"

namespace deflect {

class UIManager;

enum class LevelExit {
    RetryFromClear,
    StageSelectFromClear,
    NextLevelFromClear,
    RetryFromDeath,
    StageSelectFromDeath,
    RetryFromPause,
    StageSelectFromPause,
};

class LevelExits {
public:
    struct Route;

    explicit LevelExits(UIManager& ui) : ui_(ui) {}

    void Leave(LevelExit exit);
    // At once, with no panel: releases the assets and reloads the scene.
    void RawRestartThisScene();

private:
    Sequence Run(const Route& route);
    void StopBall();
    void Reload();
    void GoToStageSelect();
    void GoToNextLevel();

    UIManager& ui_;
};

}  // namespace deflect
