#pragma once
// Where an object is drawn between fixed steps. Steps run 50 times a second of scaled time and
// frames 60 times a second of real time, so an object drawn where the last step left it moves
// in uneven jerks (at Easy, 25 steps a second, most frames show no motion and the others a
// whole step). An object the last step moved is drawn instead between where that step found
// it and where it left it, by how far the frame has gone past the step. Drawing only: the
// positions the game reads, its contacts and its dumps are the steps' own.

#include <cstdint>

#include "platform/engine/math.h"

namespace deflect {

struct Placement {
    Vec3 position;
    float rotation = 0;  // degrees about the screen axis
};

// What the engine notes about an object around the last fixed step.
struct StepPose {
    Placement before;            // local pose as the step started
    uint64_t versionBefore = 0;  // its own transform versions as the step started and ended
    uint64_t versionAfter = 0;
};

// A step that moves an object further than this has put it somewhere new (a plate parked, a
// course fragment laid, an effect moved to its item): drawn there at once, never swept.
inline constexpr float kTeleportDistance = 1.5f;

// The local pose to draw. share: how far the frame is past the last step, as a fraction of a
// step (0 to 1). An object moved since that step ended (a drag's plate, the launcher placing the
// ball, a new scene's objects, the camera) or not moved by it is drawn where it is.
Placement DrawnPlacement(const StepPose& step, Placement now, uint64_t versionNow, double share);

}  // namespace deflect
