#pragma once
// Where a circle moving along a straight line first meets a placed shape. Stepping a ball by its
// whole velocity and testing only where it lands lets a fast ball jump past a thin plate and
// leaves it sunk into whatever it hit; following the path instead finds the meeting itself.

#include <optional>

#include <box2d/box2d.h>

namespace deflect {

struct CircleMeeting {
    float fraction = 0;  // of the path, 0 to 1, where the circle first touches the shape
    b2Vec2 normal;       // unit, out of the shape towards the circle's centre there
};

// The circle of radius at centre moves by path. A circle already overlapping the shape meets it
// at once if it moves further in, and not at all if it is on its way out.
std::optional<CircleMeeting> SweepCircle(b2Vec2 centre, float radius, b2Vec2 path,
                                         const b2Shape& shape, const b2Transform& xf);

}  // namespace deflect
