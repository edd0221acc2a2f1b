#pragma once
// What the pointer can press: the topmost UI object under a press that implements this gets the
// press, every move until the release, and the release.

#include "platform/engine/math.h"

namespace deflect {

class PointerTarget {
public:
    virtual ~PointerTarget() = default;
    virtual void OnPointerDown(Vec2 /*screen*/) {}
    virtual void OnPointerMove(Vec2 /*screen*/) {}
    // inside: the release happened over the target's rectangle.
    virtual void OnPointerUp(Vec2 /*screen*/, bool /*inside*/) {}
};

}  // namespace deflect
