#pragma once
// A developer's view over the window, shown and hidden with F3: the frame rate and the frame's
// cost, the scene and its time scale, and every declared field of the object under the pointer
// (the topmost UI object there, else the topmost sprite), read from the same declarations as the
// state dump.

#include <string>
#include <vector>

#include "platform/engine/math.h"

namespace deflect {

class Engine;
class GameObject;

class DebugOverlay {
public:
    static constexpr size_t kMaxLines = 36;

    void Toggle() { shown_ = !shown_; }
    bool Shown() const { return shown_; }
    // One frame: the time since the last one, and how much of it the game's work took.
    void FrameTook(double frameSeconds, double workSeconds);
    // The overlay's text, at most kMaxLines lines; pointer in reference pixels.
    std::vector<std::string> Lines(Engine& engine, Vec2 pointer) const;

    static const GameObject* ObjectAt(Engine& engine, Vec2 reference);

private:
    bool shown_ = false;
    double frameSeconds_ = 0, workSeconds_ = 0;
};

}  // namespace deflect
