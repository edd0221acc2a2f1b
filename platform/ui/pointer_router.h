#pragma once
// Hands pointer events to the UI: a press goes to the topmost UI object under it that takes the
// pointer (a button, an input surface), and that object keeps the moves and the release. An
// image in front blocks what lies behind it; what a scroll view hides takes no press. A press in
// a scroll view that moves far enough becomes the view's drag.

#include "platform/engine/input.h"

namespace deflect {

class Engine;
class GameObject;
class PointerTarget;

class PointerRouter {
public:
    explicit PointerRouter(Engine& engine) : engine_(engine) {}
    void Handle(const PointerEvent& event);
    // The scene is going away; forget what was pressed.
    void Reset();

private:
    void Press(Vec2 screen);
    void Move(Vec2 screen);
    void Capture(GameObject& object, PointerTarget& target, Vec2 screen);
    bool CapturedAlive() const;

    Engine& engine_;
    GameObject* capturedObject_ = nullptr;
    PointerTarget* captured_ = nullptr;
    Vec2 pressedAt_;
};

}  // namespace deflect
