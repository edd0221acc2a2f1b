#pragma once
// The page's frame loop: the browser calls one tick per animation frame (the display's rate,
// paused while the tab is hidden) until the tick says stop. Returns at once; the ticks run after
// main has returned, which the runtime outlives.

#include <functional>

namespace deflect {

void RunOnAnimationFrames(std::function<bool()> tick);

}  // namespace deflect
