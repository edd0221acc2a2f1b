#include "platform/sdl/button_clicks.h"

#include "platform/engine.h"
#include "platform/ui/button.h"

namespace deflect {

int ButtonClicks::Count(Engine& engine) {
    std::unordered_map<const Button*, int32_t> now;
    int clicks = 0;
    for (const GameObject* object : engine.Objects()) {
        const auto* button = object->GetComponent<Button>();
        if (!button) continue;
        // A button seen for the first time (a new scene) brings no clicks of its own past.
        const auto before = seen_.find(button);
        if (before != seen_.end() && button->clickCount > before->second)
            clicks += button->clickCount - before->second;
        now.emplace(button, button->clickCount);
    }
    seen_.swap(now);
    return clicks;
}

}  // namespace deflect
