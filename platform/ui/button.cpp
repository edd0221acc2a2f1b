/*
 * Turns a press followed by a release inside into Click, which counts it, tells the one listener
 * shared by all buttons, traces it and runs the handler last.
 */
#include "platform/ui/button.h"

#include "platform/engine/object.h"
#include "platform/log/trace.h"

namespace deflect {

void Button::Click() {
    // Checked again here, since the button may have been disabled between press and release.
    if (!interactable) return;
    ++clickCount;
    if (ClickListener()) ClickListener()(*this);
    Trace::Emit("click", {{"button", gameObject().Path()}, {"handler", onClick.text}});
    onClick();
}

std::function<void(const Button&)>& Button::ClickListener() {
    static std::function<void(const Button&)> listener;
    return listener;
}

Color Button::Tint() const {
    if (!interactable) return disabledColor;
    return pressed ? pressedColor : normalColor;
}

void Button::OnPointerDown(Vec2) { pressed = interactable; }

void Button::OnPointerUp(Vec2, bool inside) {
    const bool click = pressed && inside;
    // Cleared before Click, so the handler already sees the button released.
    pressed = false;
    if (click) Click();
}

void Button::VisitFields(FieldVisitor& visitor) {
    visitor.Setting("interactable", interactable);
    visitor.Setting("onClick", onClick);
    visitor.Setting("normalColor", normalColor);
    visitor.Setting("pressedColor", pressedColor);
    visitor.Setting("disabledColor", disabledColor);
    visitor.State("pressed", pressed);
    visitor.State("clickCount", clickCount);
}

}  // namespace deflect
