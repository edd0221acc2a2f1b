#include "platform/emulated/service_overlay.h"

#include "platform/engine.h"
#include "platform/ui/ui_rect.h"

namespace deflect {
namespace {
bool IsWithin(const GameObject* object, const GameObject& root) {
    for (; object; object = object->Parent())
        if (object == &root) return true;
    return false;
}
}  // namespace

void ServiceOverlay::Open(Build build, Tick tick) {
    Close();
    build_ = std::move(build);
    tick_ = std::move(tick);
    Place();
}

void ServiceOverlay::Close() {
    if (!root_) return;
    // The destroyed root takes its watch with it.
    engine_.Destroy(*std::exchange(root_, nullptr));
}

void ServiceOverlay::Place() {
    if (root_) engine_.Destroy(*root_);
    root_ = &build_(engine_);
    engine_.KeepAcrossLoads(*root_);
    engine_.StartSequence(*root_, Watch(root_));
}

Sequence ServiceOverlay::Watch(GameObject* root) {
    while (root_ == root) {
        co_await NextFrame();
        if (root_ != root) co_return;
        if (!OnTop(*root)) {
            Place();
            co_return;
        }
        // A copy, so the tick may replace the panel's tick while it runs.
        if (const Tick tick = tick_) tick();
    }
}

bool ServiceOverlay::OnTop(const GameObject& root) const {
    const std::vector<GameObject*> objects = engine_.Objects();
    for (auto it = objects.rbegin(); it != objects.rend() && *it != &root; ++it)
        if ((*it)->GetComponent<UiRect>() && !IsWithin(*it, root)) return false;
    return true;
}

}  // namespace deflect
