#include "platform/ui/pointer_router.h"

#include "platform/engine.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_target.h"
#include "platform/ui/ui_rect.h"

namespace deflect {

void PointerRouter::Handle(const PointerEvent& event) {
    switch (event.type) {
        case PointerEventType::Press: return Press(event.position);
        case PointerEventType::Move:
            if (CapturedAlive()) captured_->OnPointerMove(event.position);
            return;
        case PointerEventType::Release:
            if (CapturedAlive()) {
                const auto* rect = capturedObject_->GetComponent<UiRect>();
                captured_->OnPointerUp(event.position, rect && rect->Contains(event.position));
            }
            Reset();
            return;
    }
}

void PointerRouter::Reset() {
    capturedObject_ = nullptr;
    captured_ = nullptr;
}

bool PointerRouter::CapturedAlive() const {
    return captured_ && capturedObject_->ActiveInHierarchy();
}

void PointerRouter::Press(Vec2 screen) {
    Reset();
    const std::vector<GameObject*> objects = engine_.Objects();
    // Later objects draw on top of earlier ones.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        GameObject& object = **it;
        const auto* rect = object.GetComponent<UiRect>();
        if (!rect || !object.ActiveInHierarchy() || !rect->Contains(screen)) continue;
        for (const auto& component : object.Components()) {
            if (auto* target = dynamic_cast<PointerTarget*>(component.get())) {
                capturedObject_ = &object;
                captured_ = target;
                target->OnPointerDown(screen);
                return;
            }
        }
        if (const auto* image = object.GetComponent<Image>(); image && image->raycastTarget) return;
    }
}

}  // namespace deflect
