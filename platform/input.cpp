/*
 * Buffers pointer events and, on Dispatch, updates the pointer position and pressed state before
 * passing each event to the listeners. A back request queued before one Dispatch reads as held
 * until the next.
 */
#include "platform/input.h"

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

void Input::Dispatch() {
    backHeld_ = std::exchange(backQueued_, false);
    std::vector<PointerEvent> events;
    // Emptying the queue first means an event queued by a listener waits for the next Dispatch
    // instead of growing the vector being walked.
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
