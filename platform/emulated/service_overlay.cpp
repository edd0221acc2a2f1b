#include "platform/emulated/service_overlay.h"

#include "platform/engine/engine.h"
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
    Take(nullptr);
}

void ServiceOverlay::Place() {
    Take(nullptr);
    Take(&build_(engine_));
    engine_.KeepAcrossLoads(*root_);
    engine_.StartSequence(*root_, Watch(root_));
}

// The panel on screen becomes root, or none; the one it replaces goes, its watch with it.
void ServiceOverlay::Take(GameObject* root) {
    if (GameObject* old = std::exchange(root_, root)) {
        if (covers_ == Covers::WholeScreen) engine_.Uncover(*old);
        engine_.Destroy(*old);
    }
    if (root_ && covers_ == Covers::WholeScreen) engine_.Cover(*root_);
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
