/*
 * Turns SDL events into pointer, back and away entries queued on the Input, and returns as an
 * Action what the caller has to carry out itself. Mouse and touch share one pointer: mouseDown_
 * and finger_ record which of them holds it and are never both set, so a press from one is dropped
 * while the other is down. Positions go through PointerMapping before they are kept or queued.
 */
#include "platform/sdl/window_input.h"

namespace deflect {

// The box is fitted to the output size, so window units become output pixels first: at 2 output
// pixels per unit, (640, 360) reaches the box as (1280, 720).
Vec2 PointerMapping::FromWindow(Vec2 point) const {
    return box.ToReference({point.x * outputPerWindow.x, point.y * outputPerWindow.y});
}

// SDL gives touches as fractions of the window; at 1280x720, (0.5, 0.25) becomes (640, 180) and
// then takes the mouse's path.
Vec2 PointerMapping::FromTouch(float x, float y) const {
    return FromWindow({x * windowSize.x, y * windowSize.y});
}

WindowInput::Action WindowInput::Handle(const SDL_Event& event, const PointerMapping& mapping,
                                        Input& input) {
    switch (event.type) {
        case SDL_QUIT:
            return Action::Quit;
        case SDL_KEYDOWN:
            // A held key repeats; without this F11 would flip full screen back and forth and
            // Escape would queue back after back.
            if (event.key.repeat) return Action::None;
            if (event.key.keysym.scancode == SDL_SCANCODE_F11) return Action::ToggleFullScreen;
            if (event.key.keysym.scancode == SDL_SCANCODE_F3) return Action::ToggleDebugOverlay;
            if (event.key.keysym.scancode == SDL_SCANCODE_ESCAPE ||
                event.key.keysym.scancode == SDL_SCANCODE_AC_BACK)
                input.QueueBack();
            return Action::None;
        case SDL_WINDOWEVENT:
            return WindowEvent(event.window.event, input);
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
            Mouse(event, mapping, input);
            return Action::None;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            Finger(event, mapping, input);
            return Action::None;
        default:
            return Action::None;
    }
}

WindowInput::Action WindowInput::WindowEvent(Uint8 event, Input& input) {
    switch (event) {
        // The player looked away: another window took the keyboard, or this one went off the
        // screen.
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            input.QueueAway();
            return Action::None;
        case SDL_WINDOWEVENT_LEAVE:
            // Only the hover ends here; mouseDown_ stays, so a release that arrives later is still
            // queued for its press.
            hover_.reset();
            return Action::None;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            return Action::PictureLost;
        default:
            return Action::None;
    }
}

void WindowInput::Mouse(const SDL_Event& event, const PointerMapping& mapping, Input& input) {
    // SDL repeats touches as mouse events; the finger events carry them already.
    const Uint32 device = event.type == SDL_MOUSEMOTION ? event.motion.which : event.button.which;
    if (device == SDL_TOUCH_MOUSEID || finger_) return;
    if (event.type == SDL_MOUSEMOTION) {
        const Vec2 at = mapping.FromWindow(
            {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
        hover_ = at;
        if (mouseDown_) input.QueuePointer(PointerEventType::Move, at);
        return;
    }
    if (event.button.button != SDL_BUTTON_LEFT) return;
    const Vec2 at = mapping.FromWindow(
        {static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
    hover_ = at;
    const bool down = event.type == SDL_MOUSEBUTTONDOWN;
    // Drops a button event that changes nothing. A press made while a finger held the pointer was
    // ignored, so its later release finds mouseDown_ already false and queues no unmatched
    // Release.
    if (down == mouseDown_) return;
    mouseDown_ = down;
    input.QueuePointer(down ? PointerEventType::Press : PointerEventType::Release, at);
}

void WindowInput::Finger(const SDL_Event& event, const PointerMapping& mapping, Input& input) {
    const SDL_TouchFingerEvent& touch = event.tfinger;
    const Vec2 at = mapping.FromTouch(touch.x, touch.y);
    if (event.type == SDL_FINGERDOWN) {
        if (finger_ || mouseDown_) return;
        finger_ = touch.fingerId;
        hover_.reset();
        input.QueuePointer(PointerEventType::Press, at);
        return;
    }
    // Only the finger that pressed is followed. Once it lifts, another finger still on the screen
    // does not take over: finger_ stays empty until a new SDL_FINGERDOWN.
    if (!finger_ || *finger_ != touch.fingerId) return;
    if (event.type == SDL_FINGERMOTION) {
        input.QueuePointer(PointerEventType::Move, at);
    } else {
        finger_.reset();
        input.QueuePointer(PointerEventType::Release, at);
    }
}

}  // namespace deflect
