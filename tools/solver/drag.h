#pragma once
// A solver's drag: pressed at a frame, from the screen's centre in a direction. It is written as
// the script line that replays it: press, move and release on three frames in a row, the plate
// being laid on the release.

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/math.h"

namespace deflect {

struct Drag {
    long frame = 0;         // the press, counted from 1 as the headless binary counts frames
    Vec2 direction{0, -1};  // unit, screen axes (y up), which are the world's
};

// Frames from the press to the release.
inline constexpr long kDragFrames = 2;

// A frame's time as a script line gives it, a hair early so that the line falls on that frame
// and not the one after.
std::string LineTime(long frame);

// "at T drag 640 360 X Y", T the press frame's.
std::string DragLine(const Drag& drag);

// The drag that sends a ball moving with incoming off along outgoing (any length): its plate is
// turned to reflect one into the other. Empty when there is no such plate: a ball at rest, or an
// outgoing direction too close to the incoming one for the ball to meet the plate at all.
std::optional<Vec2> DragFor(Vec2 incoming, Vec2 outgoing, float smallestTurnDegrees);

}  // namespace deflect
