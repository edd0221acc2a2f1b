// The drag gesture of the ball controller: markers, preview and the plate it lays. A scene that
// leaves a marker or the preview unset simply goes without it.

#include "game/ball/block_durations.h"
#include "game/ball/plate_angle.h"
#include "game/ball/player.h"
#include "platform/engine.h"

namespace deflect {

namespace {
// Markers sit in front of everything else on the screen.
constexpr float kMarkerDepth = -2;

Vec3 PointerPoint(Engine& engine) {
    const Vec2 pointer = engine.input().PointerPosition();
    return {pointer.x, pointer.y, kMarkerDepth};
}

void MoveMarker(const ObjectRef& marker, Vec3 point) {
    if (marker) marker->SetPosition(point);
}

void AddMarkerAlpha(const ObjectRef& marker, float delta) {
    if (marker) AddAlpha(*marker, delta);
}
}  // namespace

void Player::SetTouchStartPoint() {
    const Vec3 point = PointerPoint(engine());
    MoveMarker(touchStartPointUI, point);
    MoveMarker(touchEndingPointUI, point);
    AddMarkerAlpha(touchStartPointUI, 1);
    AddMarkerAlpha(touchEndingPointUI, 1);
    touchStartPoint = point;
}

void Player::SettingTouchFinishPoint() {
    if (debugCrossLine) debugCrossLine->SetActive(true);
    const Vec3 point = PointerPoint(engine());
    MoveMarker(touchEndingPointUI, point);
    touchFinishPoint = point;
    dragVector = touchFinishPoint - touchStartPoint;
    if (debugCrossLine) debugCrossLine->SetRotation(PlateAngle(dragVector));
}

void Player::CreateDragBlock() {
    AddMarkerAlpha(touchStartPointUI, -1);
    AddMarkerAlpha(touchEndingPointUI, -1);
    if (debugCrossLine) debugCrossLine->SetActive(false);
    // After each rebound the other plate is laid, so the one just used fades where it is.
    const ObjectRef& plate = timesOfBounced % 2 != 0 ? platePerp2 : platePerp;
    if (!plate) return;
    // A plate still fading keeps its alpha: only its place and angle change.
    plate->SetPositionAndRotation(PlatePlace(thisTransform->Position(), dragVector),
                                  PlateAngle(dragVector));
    if (auto* durations = plate->GetComponent<BlockDurations>()) durations->isOn = true;
}

}  // namespace deflect
