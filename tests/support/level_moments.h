#pragma once
// When a shipped level's panels take clicks, read off a run of the level itself at Hard (time
// scale 1), so flow tests follow the level's design rather than fixed times: the clear of its
// solution, and the death of a ball left alone.

#include <string>

namespace deflect::testing {

// The level's solution, as the file holds it.
std::string Solution(const std::string& level);

// Real seconds from the start of the run: the clear panel's buttons work from here (the clear
// tally takes its time first).
double ClearButtonsReady(const std::string& level);
// The death panel is up from here, half a second after the ball left alone was destroyed.
double DeathPanelShown(const std::string& level);
// When the ball left alone is destroyed.
double DeathOfABallLeftAlone(const std::string& level);

}  // namespace deflect::testing
