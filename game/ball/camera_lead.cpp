#include "game/ball/camera_lead.h"

#include <algorithm>

namespace deflect {
namespace {
// At these speeds (world units a second) and above the lead is whole: across, the ball at 30 %
// of the width from the trailing edge; up or down, 35 % of the height from it.
constexpr Vec2 kFullLeadSpeed{4, 8};
constexpr Vec2 kFullLead{0.4f, 0.3f};  // of the half width and the half height

float Lead(float velocity, float fullSpeed, float fullLead) {
    return std::clamp(velocity / fullSpeed, -1.0f, 1.0f) * fullLead;
}
}  // namespace

Vec2 CameraLead(Vec2 velocity, Vec2 halfView) {
    return {Lead(velocity.x, kFullLeadSpeed.x, kFullLead.x * halfView.x),
            Lead(velocity.y, kFullLeadSpeed.y, kFullLead.y * halfView.y)};
}

}  // namespace deflect
