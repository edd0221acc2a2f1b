#pragma once
// The one pointer (mouse, or the first touch) and the back key, in screen pixels with the origin
// at the bottom left, y up. Backends and scripts queue events; the engine hands them to the
// listeners during the frame's input phase.

#include <functional>
#include <vector>

#include "platform/engine/math.h"

namespace deflect {

enum class PointerEventType { Press, Move, Release };

struct PointerEvent {
    PointerEventType type;
    Vec2 position;
};

class Input {
public:
    using Listener = std::function<void(const PointerEvent&)>;
    // Offered the back key before the game; true when it used the key (a screen of the phone's
    // own, drawn over the game, closed), which the game then does not see in that frame.
    using BackTaker = std::function<bool()>;

    void QueuePointer(PointerEventType type, Vec2 position);
    // The back key counts as held for the next frame only.
    void QueueBack() { backQueued_ = true; }
    // The player looked away from the game (a hidden page, the phone turned under a request to
    // turn it): seen in the next frame only, as the back key.
    void QueueAway() { awayQueued_ = true; }

    Vec2 PointerPosition() const { return pointer_; }
    bool PointerDown() const { return pointerDown_; }
    bool BackKeyHeld() const { return backHeld_; }
    bool WentAway() const { return away_; }

    // The engine's UI router listens here; a listener that lives in a scene must remove itself
    // before its scene unloads.
    int AddListener(Listener listener);
    void RemoveListener(int id);
    // The latest taker is offered the key first.
    int AddBackTaker(BackTaker taker);
    void RemoveBackTaker(int id);

    // Engine side: delivers queued events in order and latches the back key and the player's
    // looking away for this frame.
    void Dispatch();

private:
    friend class WorldSnapshot;

    bool BackTaken();

    std::vector<PointerEvent> queue_;
    std::vector<std::pair<int, Listener>> listeners_;
    std::vector<std::pair<int, BackTaker>> backTakers_;
    int nextListenerId_ = 1;
    Vec2 pointer_;
    bool pointerDown_ = false;
    bool backQueued_ = false;
    bool backHeld_ = false;
    bool awayQueued_ = false;
    bool away_ = false;
};

}  // namespace deflect
