/*
 * Plays a parsed script against the engine frame by frame. Call BeforeFrame, run the frame, then
 * call AfterFrame: the first carries out the lines now due and feeds pointer events to the input,
 * the second writes the dumps those lines asked for, so they show the state after the frame.
 * Pointer events wait in a queue because a drag spans several frames.
 */
#include "platform/automation/script_runner.h"

#include <fmt/format.h>

#include "platform/automation/state_dump.h"
#include "platform/engine/clickable.h"
#include "platform/engine/engine.h"

namespace deflect {
namespace {
// Times are decimal texts; a frame time computed in binary may land a hair short of them.
constexpr double kTimeSlack = 1e-9;

// Passes over clickables that are not interactable, so one of them does not hide a usable one
// later in the component order.
Clickable* InteractableClickable(const GameObject& object) {
    for (const auto& component : object.Components())
        if (auto* clickable = dynamic_cast<Clickable*>(component.get()))
            if (clickable->Interactable()) return clickable;
    return nullptr;
}
}  // namespace

ScriptRunner::ScriptRunner(Engine& engine, Script script)
    : engine_(engine), script_(std::move(script)) {}

void ScriptRunner::BeforeFrame(double frameTime) {
    const auto& lines = script_.lines;
    // next_ moves on before the line runs, so a line that throws is not tried again.
    while (next_ < lines.size() && lines[next_].time <= frameTime + kTimeSlack)
        CarryOut(lines[next_++]);
    FlushPointer();
}

void ScriptRunner::AfterFrame() {
    for (const ScriptLine* line : dumpsDue_) {
        try {
            WriteStateDump(engine_, line->text);
        } catch (const std::exception& error) {
            throw ScriptError(fmt::format("{}: {}", script_.Where(*line), error.what()));
        }
    }
    dumpsDue_.clear();
}

void ScriptRunner::CarryOut(const ScriptLine& line) {
    switch (line.action) {
        case ScriptAction::Press:
            QueuePointer(PointerEventType::Press, line.from);
            break;
        case ScriptAction::Move:
            QueuePointer(PointerEventType::Move, line.from);
            break;
        case ScriptAction::Release:
            // pointerAt_ covers events still waiting in the queue, which the input has not seen;
            // the input's own position serves only until the script has placed the pointer.
            QueuePointer(PointerEventType::Release,
                         pointerAt_.value_or(engine_.input().PointerPosition()));
            break;
        case ScriptAction::Drag:
            // With an empty queue the press goes out this frame, the move in the next and the
            // release in the one after.
            QueuePointer(PointerEventType::Press, line.from);
            QueuePointer(PointerEventType::Move, line.to, true);
            QueuePointer(PointerEventType::Release, line.to, true);
            break;
        case ScriptAction::Click:
            Click(line);
            break;
        case ScriptAction::Back:
            engine_.input().QueueBack();
            break;
        case ScriptAction::Ad:
            EndAd(line);
            break;
        case ScriptAction::Clock:
            engine_.clock().Advance(LocalClock::Duration(line.clockSeconds));
            break;
        case ScriptAction::Dump:
            // Points into script_.lines, so that list must not change before AfterFrame.
            dumpsDue_.push_back(&line);
            break;
    }
}

void ScriptRunner::QueuePointer(PointerEventType type, Vec2 position, bool ownFrame) {
    pendingPointer_.push_back({type, position, ownFrame});
    pointerAt_ = position;
}

void ScriptRunner::FlushPointer() {
    bool first = true;
    // An ownFrame event may only open a flush. Whatever is queued behind it waits as well, which
    // keeps script order.
    while (!pendingPointer_.empty() && (first || !pendingPointer_.front().ownFrame)) {
        const PendingPointer event = pendingPointer_.front();
        pendingPointer_.pop_front();
        engine_.input().QueuePointer(event.type, event.position);
        first = false;
    }
}

void ScriptRunner::Click(const ScriptLine& line) {
    GameObject* object = engine_.Find(line.text);
    Clickable* clickable = object ? InteractableClickable(*object) : nullptr;
    if (!clickable)
        throw ScriptError(
            fmt::format("{}: no active interactable button {}", script_.Where(line), line.text));
    // Acts at once, ahead of pointer events queued for the same frame.
    clickable->Click();
}

void ScriptRunner::EndAd(const ScriptLine& line) {
    if (!adHook || !adHook(line.text))
        throw ScriptError(fmt::format("{}: no emulated ad on screen", script_.Where(line)));
}

}  // namespace deflect
