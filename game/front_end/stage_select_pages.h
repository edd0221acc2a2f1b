#pragma once
// The stage select's scroll view turns pages: when a drag or a fling lets go, the content glides
// to a third, so no header or card is left cut in half. A fling turns to the next third its way;
// a drag let go at rest, to the nearest.

#include "platform/engine/component.h"
#include "platform/ui/scroll_view.h"

namespace deflect {

class StageSelectPages final : public Component {
    DEFLECT_COMPONENT(StageSelectPages)
public:
    ComponentRef<ScrollView> scrollView;
    // The third the content glides to, once a drag has let go; none while held or at rest.
    int32_t settlingOn = -1;

    void VisitFields(FieldVisitor& visitor) override;
    void OnFrame() override;

private:
    bool held_ = false;
};

// The third that content let go at x, moving at velocity (reference pixels a second), settles on.
int32_t ThirdAfterRelease(float x, float velocity);

}  // namespace deflect
