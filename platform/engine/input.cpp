/*
 * Holds pointer events, a back press and a look-away until the engine calls Dispatch, which turns
 * them into one frame's state and listener calls. The queue and the two queued flags collect for
 * the next frame; the position, the down flag and the two latched flags are what the game reads.
 */
#include "platform/engine/input.h"

#include <algorithm>
#include <utility>

namespace deflect {

void Input::QueuePointer(PointerEventType type, Vec2 position) {
    queue_.push_back({type, position});
}

int Input::AddListener(Listener listener) {
    listeners_.emplace_back(nextListenerId_, std::move(listener));
    return nextListenerId_++;
}

void Input::RemoveListener(int id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

int Input::AddBackTaker(BackTaker taker) {
    backTakers_.emplace_back(nextListenerId_, std::move(taker));
    return nextListenerId_++;
}

void Input::RemoveBackTaker(int id) {
    std::erase_if(backTakers_, [id](const auto& entry) { return entry.first == id; });
}

bool Input::BackTaken() {
    // A taker may remove itself; walk a copy.
    const auto takers = backTakers_;
    for (auto it = takers.rbegin(); it != takers.rend(); ++it)
        if (it->second()) return true;
    return false;
}

void Input::Dispatch() {
    // The exchange comes first, so takers are asked only after a queued press, and a taken press
    // is used up too.
    backHeld_ = std::exchange(backQueued_, false) && !BackTaken();
    away_ = std::exchange(awayQueued_, false);
    std::vector<PointerEvent> events;
    // Emptied before delivery, so an event queued by a listener waits for the next Dispatch.
    events.swap(queue_);
    for (const PointerEvent& event : events) {
        pointer_ = event.position;
        if (event.type == PointerEventType::Press) pointerDown_ = true;
        if (event.type == PointerEventType::Release) pointerDown_ = false;
        // A listener may remove itself (a scene change); walk a copy.
        auto listeners = listeners_;
        for (const auto& [id, listener] : listeners) listener(event);
    }
}

}  // namespace deflect
