#pragma once
// SDL's events as the game's input. The mouse, or the first finger on a touch screen, is the
// one pointer, handed on in reference pixels (y up) through the letterbox; Escape and Android's
// back button are the back key; F11 asks for full screen and F3 for the debug overlay. A window
// that loses the keyboard, is minimised or hidden tells the game the player looked away.

#include <optional>

#include <SDL.h>

#include "platform/drawing/letterbox.h"
#include "platform/engine/input.h"

namespace deflect {

// From the window's coordinates (y down) to the reference surface.
struct PointerMapping {
    Letterbox box;
    Vec2 windowSize{1280, 720};  // window coordinates, as mouse events give them
    Vec2 outputPerWindow{1, 1};  // output pixels per window unit (high-density screens)

    Vec2 FromWindow(Vec2 point) const;
    // A finger's place, as fractions of the window.
    Vec2 FromTouch(float x, float y) const;
};

class WindowInput {
public:
    // PictureLost: the window no longer shows the last picture (uncovered, shown again, resized).
    enum class Action { None, Quit, ToggleFullScreen, ToggleDebugOverlay, PictureLost };

    Action Handle(const SDL_Event& event, const PointerMapping& mapping, Input& input);
    // Where the mouse rests over the window, for hover looks; none while a finger is the pointer.
    std::optional<Vec2> Hover() const { return hover_; }

private:
    Action WindowEvent(Uint8 event, Input& input);
    void Mouse(const SDL_Event& event, const PointerMapping& mapping, Input& input);
    void Finger(const SDL_Event& event, const PointerMapping& mapping, Input& input);

    bool mouseDown_ = false;
    std::optional<SDL_FingerID> finger_;
    std::optional<Vec2> hover_;
};

}  // namespace deflect
