#include "game/front_end/stage_select_pages.h"

#include <algorithm>
#include <cmath>

#include "game/front_end/ui_not_stage.h"
#include "platform/engine/engine.h"

namespace deflect {
namespace {
// How quickly the content closes on its third, per second of real time.
constexpr float kGlide = 12;
// Let go faster than this, in reference pixels a second, the content was flung.
constexpr float kFlingSpeed = 300;
// Nearer than this, in reference pixels, the content is on its third.
constexpr float kOnThird = 0.5f;
}  // namespace

int32_t ThirdAfterRelease(float x, float velocity) {
    const auto& thirds = UINotStage::kScrollThirds;
    // Where x stands in thirds: 0 at the first, 1 at the second, 2 at the last.
    const float page = x >= thirds[1] ? (x - thirds[0]) / (thirds[1] - thirds[0])
                                      : 1 + (x - thirds[1]) / (thirds[2] - thirds[1]);
    // The content moves left to show later levels.
    const float turned = velocity < -kFlingSpeed  ? std::ceil(page)
                         : velocity > kFlingSpeed ? std::floor(page)
                                                  : std::round(page);
    return static_cast<int32_t>(std::clamp(turned, 0.0f, 2.0f));
}

void StageSelectPages::VisitFields(FieldVisitor& visitor) {
    visitor.Setting("scrollView", scrollView);
    visitor.State("settlingOn", settlingOn);
}

// After the scroll view's own frame: the content it moved, and the speed it kept, are taken over
// here once the drag lets go.
void StageSelectPages::OnFrame() {
    if (!scrollView || !scrollView->content) return;
    ScrollView& view = *scrollView;
    GameObject& content = *view.content;
    if (view.dragging) {
        held_ = true;
        settlingOn = -1;
        return;
    }
    if (held_) {
        held_ = false;
        settlingOn = ThirdAfterRelease(content.LocalPosition().x, view.velocity.x);
    }
    if (settlingOn < 0) return;
    view.velocity = {};
    const Vec3 at = content.LocalPosition();
    const float target = UINotStage::kScrollThirds[settlingOn];
    // Real time: the pages turn the same on a paused screen.
    const auto dt = static_cast<float>(engine().time().unscaledDeltaTime);
    float x = at.x + (target - at.x) * std::min(1.0f, dt * kGlide);
    if (std::abs(target - x) < kOnThird) {
        x = target;
        settlingOn = -1;
    }
    content.SetLocalPosition({x, at.y, at.z});
}

}  // namespace deflect
