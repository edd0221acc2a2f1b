#pragma once
// A button: a press and a release over it call its handler, while it is interactable. Its tint
// colours the object's Image by state.

#include <functional>

#include "platform/engine/clickable.h"
#include "platform/engine/component.h"
#include "platform/ui/pointer_target.h"

namespace deflect {

class Button final : public Component, public Clickable, public PointerTarget {
    DEFLECT_COMPONENT(Button)
public:
    bool interactable = true;
    MethodRef onClick;  // "@Object.Method"
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    bool pressed = false;
    int32_t clickCount = 0;

    bool Interactable() const override { return interactable; }
    void Click() override;
    // Told of every click that goes through; the audio backend answers each with a tick.
    static std::function<void(const Button&)>& ClickListener();
    Color Tint() const;

    void OnPointerDown(Vec2 screen) override;
    void OnPointerUp(Vec2 screen, bool inside) override;
    void VisitFields(FieldVisitor& visitor) override;
};

}  // namespace deflect
