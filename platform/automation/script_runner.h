#pragma once
// Carries out a script's lines as their times come: pointer and back-key input, button clicks,
// emulated-ad outcomes, local-clock moves and state dumps.

#include <deque>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/automation/script.h"
#include "platform/engine/input.h"

namespace deflect {

class Engine;

class ScriptRunner {
public:
    // Ends the emulated ad on screen with the outcome ("reward", "close", "fail-show") or makes
    // the next load fail ("fail-load"); false when there is no ad for the outcome.
    using AdHook = std::function<bool(std::string_view outcome)>;

    ScriptRunner(Engine& engine, Script script);

    // Before the frame that runs at frameTime: queues its input and carries out every line due.
    // Throws ScriptError for a line that cannot be carried out.
    void BeforeFrame(double frameTime);
    // After that frame: writes the dumps that were due in it.
    void AfterFrame();

    const Script& script() const { return script_; }
    AdHook adHook;

private:
    struct PendingPointer {
        PointerEventType type;
        Vec2 position;
        bool ownFrame;  // waits for a frame after the event before it
    };

    void CarryOut(const ScriptLine& line);
    void QueuePointer(PointerEventType type, Vec2 position, bool ownFrame = false);
    void FlushPointer();
    void Click(const ScriptLine& line);
    void EndAd(const ScriptLine& line);

    Engine& engine_;
    Script script_;
    std::size_t next_ = 0;
    // Pointer events in script order; a drag's later steps each wait for the next frame.
    std::deque<PendingPointer> pendingPointer_;
    // Where the script last put the pointer; a release lets go there.
    std::optional<Vec2> pointerAt_;
    std::vector<const ScriptLine*> dumpsDue_;
};

}  // namespace deflect
