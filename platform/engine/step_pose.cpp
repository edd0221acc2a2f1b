#include "platform/engine/step_pose.h"

#include <algorithm>
#include <cmath>

namespace deflect {
namespace {
// The short way round, so a wheel passing 180 degrees does not spin back.
float TurnBetween(float from, float to) {
    return std::remainder(to - from, 360.0f);
}
}  // namespace

Placement DrawnPlacement(const StepPose& step, Placement now, uint64_t versionNow, double share) {
    const bool movedByStep = step.versionAfter != step.versionBefore;
    if (versionNow != step.versionAfter || !movedByStep) return now;
    const Vec3 travel = now.position - step.before.position;
    if (std::hypot(travel.x, travel.y) > kTeleportDistance) return now;
    const auto t = static_cast<float>(std::clamp(share, 0.0, 1.0));
    return {step.before.position + travel * t,
            step.before.rotation + TurnBetween(step.before.rotation, now.rotation) * t};
}

}  // namespace deflect
