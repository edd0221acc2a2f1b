#include "game/ball/camera_moving.h"

#include <cmath>

#include "game/ball/ball_in_view.h"
#include "game/ball/camera_lead.h"
#include "game/ball/player.h"
#include "platform/engine/engine.h"
#include "platform/engine/smooth_damp.h"
#include "platform/graphics/camera.h"
#include "platform/log/trace.h"

namespace deflect {

namespace {
constexpr float kSmoothTime = 0.6f;
constexpr float kDepth = -10.0f;
// How long the ball's velocity takes to count, in scaled seconds: across, long enough that a
// rebound does not swing the view at once; up and down, longer, so that the view rides out the
// bounces and leads a climb or a fall that lasts.
constexpr Vec2 kVelocityMemory{1.0f, 1.5f};
// The ball drawn between its last two fixed steps keeps the margin too.
constexpr float kInViewSlack = 0.5f;
// A ball this much closer to an edge than the camera allows draws the camera after it briskly,
// over about this many scaled seconds, before it would have to be held.
constexpr float kNearEdge = 1.0f;
constexpr float kNearEdgeMemory = 0.15f;

// value moved towards target by the share that memory seconds of decay leave behind after dt.
float Approach(float value, float target, float memory, float dt) {
    return target + (value - target) * std::exp(-dt / memory);
}
}  // namespace

void CameraMoving::VisitFields(FieldVisitor& visitor) {
    visitor.Setting("cameraSpeed", cameraSpeed);
    visitor.Setting("player", player);
    visitor.State("targetPos", targetPos);
    visitor.State("zeroVector3", zeroVector3);
    visitor.State("revisedCameraSpeed", revisedCameraSpeed);
    visitor.State("ballVelocity", ballVelocity);
}

void CameraMoving::OnCreate() {
    // The top speed handed to SmoothDamp, worked out once here, so a later change to cameraSpeed
    // has no effect; a cameraSpeed of 1 gives 2.01998 * 4.5 = 9.08991.
    revisedCameraSpeed = (cameraSpeed + 1.01998f) * 4.5f;
    cameraTransform = &gameObject();
    playerTransform = player.object;
}

void CameraMoving::FollowBallVelocity(float dt) {
    const Player* ball = playerTransform->GetComponent<Player>();
    const bool moving = ball && ball->isGravityExistent;
    const Vec3 velocity = moving ? ball->speedVector * (1 / Time::kFixedStep) : Vec3{};
    ballVelocity = {Approach(ballVelocity.x, velocity.x, kVelocityMemory.x, dt),
                    Approach(ballVelocity.y, velocity.y, kVelocityMemory.y, dt), 0};
}

void CameraMoving::OnAfterFrame() {
    const auto dt = static_cast<float>(engine().time().deltaTime);
    FollowBallVelocity(dt);
    const Camera* camera = gameObject().GetComponent<Camera>();
    WorldView view = camera ? WorldView::Of(*camera) : WorldView::Default();
    const Vec2 ball = playerTransform->Position().xy();
    // The follow trails a target that moves steadily by its velocity times the smooth time;
    // aiming that much further ahead puts the ball where the lead means it to be.
    const Vec2 velocity = ballVelocity.xy();
    const Vec2 aim = ball + CameraLead(velocity, view.HalfSize()) + velocity * kSmoothTime;
    targetPos = {aim.x, aim.y, kDepth};
    const Vec3 current = cameraTransform->Position();
    const Vec2 followed =
        SmoothDamp(current, targetPos, zeroVector3, kSmoothTime, revisedCameraSpeed, dt).xy();
    view.centre = followed;
    const Vec2 eased = CentreKeepingBallInView(view, ball, kInViewSlack + kNearEdge);
    view.centre = view.centre + (eased - view.centre) * (1 - std::exp(-dt / kNearEdgeMemory));
    const Vec2 kept = CentreKeepingBallInView(view, ball, kInViewSlack);
    // Drawn or held by the ball, the camera carries on from the speed the ball gave it.
    if (dt > 0 && kept.x != followed.x) zeroVector3.x = (kept.x - current.x) / dt;
    if (dt > 0 && kept.y != followed.y) zeroVector3.y = (kept.y - current.y) / dt;
    cameraTransform->SetPositionAndRotation({kept.x, kept.y, kDepth}, 0);
    ReportBallOutOfView();
}

// For the solution replays and the level checker: each frame the ball in play ends outside the
// view drawn next.
void CameraMoving::ReportBallOutOfView() const {
    if (!Trace::Enabled()) return;
    const Camera* camera = gameObject().GetComponent<Camera>();
    const Player* ball = playerTransform->GetComponent<Player>();
    // A ball without gravity is not in play, so it may be off the screen unreported.
    if (!camera || !ball || !ball->isGravityExistent) return;
    const Vec2 at = playerTransform->Position().xy();
    const WorldView view = WorldView::Of(*camera);
    if (BallInView(view, at)) return;
    Trace::Emit("ball-out-of-view",
                {{"ball", {at.x, at.y}}, {"camera", {view.centre.x, view.centre.y}}});
}

}  // namespace deflect
