#pragma once
// The camera's view of the world on the reference surface: orthographic, centred on the camera,
// 2 x orthographicSize world units from the bottom of the screen to the top.

#include "platform/engine/math.h"

namespace deflect {

class Camera;

struct WorldView {
    Vec2 centre;               // world point at the middle of the screen
    float pixelsPerUnit = 72;  // reference pixels per world unit

    static WorldView Of(const Camera& camera);
    // The view when a scene has no active camera.
    static WorldView Default();

    // Half the screen's width and height in world units.
    Vec2 HalfSize() const;
    Vec2 ToReference(Vec2 world) const;
    Vec2 ToWorld(Vec2 reference) const;
    // Whether a world point lies on the screen at least margin world units inside every edge.
    bool Shows(Vec2 world, float margin) const;
};

}  // namespace deflect
