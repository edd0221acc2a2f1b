#pragma once
// The vector shapes sprites and images are drawn with, as outlines in output pixels. A shape is
// laid out in its own local coordinates (y up), inside a local box, and carried onto the output
// by a frame: an origin and two axes, which take the object's place, turn and size.

#include <string_view>
#include <vector>

#include "platform/drawing/contour.h"
#include "platform/engine/math.h"

namespace deflect {

struct ShapeFrame {
    Vec2 origin;  // output pixels of the local origin
    Vec2 axisX;   // output pixels per local unit along x
    Vec2 axisY;   // output pixels per local unit along y

    Vec2 At(Vec2 local) const { return origin + axisX * local.x + axisY * local.y; }
};

struct LocalBox {
    Vec2 min{-0.5f, -0.5f}, max{0.5f, 0.5f};
    Vec2 Centre() const { return (min + max) * 0.5f; }
};

enum class FillKind { None, Radial, Horizontal };

// How much of a shape shows: a radial fill grows clockwise from twelve o'clock, a horizontal one
// from the left edge.
struct Fill {
    FillKind kind = FillKind::None;
    float amount = 1;
    static Fill Parse(std::string_view name, float amount);
};

// The outlines of a shape by its scene name: box, roundedBox, roundedOutline, circle, ring,
// triangle, star, spikedBox. False for a name it does not know. detailPixels is a rounded box's corner radius
// and a spiked box's tooth depth.
bool ShapeContours(std::string_view shape, const ShapeFrame& frame, LocalBox box, Fill fill,
                   float detailPixels, std::vector<Contour>& contours);
// A convex polygon (a collider's outline), its points in local coordinates.
std::vector<Contour> PolygonContours(const ShapeFrame& frame, const std::vector<Vec2>& points,
                                     Fill fill);
// A polyline in output pixels as one outline, its width going from start to end.
Contour LineContour(const std::vector<Vec2>& points, float startWidth, float endWidth);

// Outlines in local coordinates, counter-clockwise.
std::vector<Vec2> EllipseOutline(LocalBox box, int segments);
std::vector<Vec2> RoundedBoxOutline(LocalBox box, Vec2 radius, int segmentsPerCorner);
// The part of a convex outline left of x.
std::vector<Vec2> ClipLeftOf(const std::vector<Vec2>& outline, float x);
// Points on a convex outline seen from centre, from twelve o'clock clockwise over the amount of
// a full turn.
std::vector<Vec2> RadialSweep(const std::vector<Vec2>& outline, Vec2 centre, float amount);

}  // namespace deflect
