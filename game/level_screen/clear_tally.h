#pragma once
// The clear panel's tally: half a second after the clear the panel shows, the bar fills and the
// seconds left count up while the letter steps from C to the level's grade with a sound at each
// step, then the panel's buttons open (the next level's only where there is one). Its state is
// the level screen controller's, where the dump shows it.

#include "platform/engine/sequence.h"

namespace deflect {

class UIManager;
class UiRect;
struct Color;
struct GradeCriterion;

class ClearTally {
public:
    explicit ClearTally(UIManager& ui) : ui_(ui) {}

    void WhenLevelClear();

private:
    Sequence WhenClear(UiRect* rtOfProgressBarToFill);
    void StartTally(const GradeCriterion& criterion, float timeLeft);
    void Tick(const GradeCriterion& criterion, float timeLeft);
    void ShowGrade(const char* letter, Color color);
    void EnableClearButtons(bool hasNextLevel);

    UIManager& ui_;
};

}  // namespace deflect
