/*
 * Turns a shape's name, local box and fill into closed contours in output pixels. Rings and
 * rounded outlines have builders of their own, since they need a hole; the other shapes first
 * become one outline in local units, which is cut to the fill and only then mapped through the
 * frame. Polygons join that path with the caller's points, while lines are built directly from
 * their points without a frame. Pixel sizes are turned into local units by dividing by the lengths
 * of the frame's axes.
 */
#include "platform/drawing/shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace deflect {
namespace {

constexpr float kTurn = 2 * std::numbers::pi_v<float>;
constexpr float kTwelveOClock = std::numbers::pi_v<float> / 2;
// A ring's band is this fraction of its smaller radius, and never thinner than two pixels.
constexpr float kRingThickness = 0.18f;
constexpr float kMinRingPixels = 2;
// A star's inner corners lie this far out of its outer radius: a full, friendly star.
constexpr int kStarPoints = 5;
constexpr float kStarInnerRadius = 0.48f;

float Length(Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}
float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// Enough segments that a curve looks round at its size on the output.
int SegmentsFor(float radiusPixels) {
    // Growing with the square root keeps the gap between chord and arc near a third of a pixel. A
    // radius of 100 gives 40 segments; the limits take over below about 9 and above 576.
    return std::clamp(static_cast<int>(std::lround(4 * std::sqrt(std::max(radiusPixels, 0.f)))), 12,
                      96);
}

// The larger half extent in pixels, so a stretched ellipse gets enough segments for its long axis.
float RadiusPixels(const ShapeFrame& frame, LocalBox box) {
    const Vec2 half = (box.max - box.min) * 0.5f;
    return std::max(Length(frame.axisX) * std::abs(half.x), Length(frame.axisY) * std::abs(half.y));
}

// Where a ray from inside a convex outline leaves it.
Vec2 RayExit(const std::vector<Vec2>& outline, Vec2 from, Vec2 direction) {
    float nearest = 0;
    bool found = false;
    for (size_t i = 0; i < outline.size(); ++i) {
        const Vec2 p = outline[i], q = outline[(i + 1) % outline.size()];
        const Vec2 edge = q - p;
        // The ray from + direction * t meets the edge p + edge * s. The cross product is near zero
        // when the two are parallel, and such an edge is skipped before the divisions.
        const float denominator = Cross(direction, edge);
        if (std::abs(denominator) < 1e-12f) continue;
        const float t = Cross(p - from, edge) / denominator;
        const float s = Cross(p - from, direction) / denominator;
        // The slack on s keeps a ray through a corner from slipping between the two edges that
        // meet there. Of several hits the nearest counts, and t > 0 leaves out those behind the
        // start.
        if (t > 0 && s >= -1e-5f && s <= 1 + 1e-5f && (!found || t < nearest)) {
            nearest = t;
            found = true;
        }
    }
    return found ? from + direction * nearest : from;
}

// How far round the clockwise sweep from twelve o'clock an angle lies, in [0, one turn).
float SweepOf(float angle) {
    // Subtracting from twelve o'clock makes clockwise positive. fmod keeps the sign of its input,
    // so nine o'clock, at half a turn, gives minus a quarter turn and is lifted to three quarters.
    float sweep = std::fmod(kTwelveOClock - angle, kTurn);
    return sweep < 0 ? sweep + kTurn : sweep;
}

// The inverse of SweepOf: a unit vector for a clockwise sweep from twelve o'clock.
Vec2 Direction(float sweep) {
    const float angle = kTwelveOClock - sweep;
    return {std::cos(angle), std::sin(angle)};
}

std::vector<Vec2> TriangleOutline(LocalBox box) {
    return {box.min, {box.max.x, box.min.y}, {(box.min.x + box.max.x) * 0.5f, box.max.y}};
}

// Five points, the first at twelve o'clock, filling the box like an ellipse would.
std::vector<Vec2> StarOutline(LocalBox box) {
    const Vec2 centre = box.Centre(), half = (box.max - box.min) * 0.5f;
    std::vector<Vec2> points;
    for (int i = 0; i < 2 * kStarPoints; ++i) {
        // Ten corners 36 degrees apart; the even ones are tips and the odd ones the notches
        // between them.
        const float angle = kTwelveOClock + kTurn * static_cast<float>(i) / (2 * kStarPoints);
        const float reach = i % 2 == 0 ? 1 : kStarInnerRadius;
        points.push_back({centre.x + std::cos(angle) * half.x * reach,
                          centre.y + std::sin(angle) * half.y * reach});
    }
    return points;
}

std::vector<Vec2> BoxOutline(LocalBox box) {
    return {box.min, {box.max.x, box.min.y}, box.max, {box.min.x, box.max.y}};
}

// So many output pixels, or that share of the box's shorter side if that is less, in local units
// of each axis.
Vec2 PixelsInBox(const ShapeFrame& frame, LocalBox box, float pixels, float shareOfSide) {
    // The limit is compared in pixels and converted back for each axis, so a stretched frame still
    // gives equal pixels both ways. For a 100 by 20 box at 2 pixels per unit, 30 pixels at a share
    // of 0.5 is capped to 20, which is 10 units on each axis.
    const Vec2 side = (box.max - box.min) * shareOfSide;
    const float lengthX = std::max(Length(frame.axisX), 1e-6f);
    const float lengthY = std::max(Length(frame.axisY), 1e-6f);
    const float capped = std::min({pixels, std::abs(side.x) * lengthX, std::abs(side.y) * lengthY});
    return {capped / lengthX, capped / lengthY};
}

// The rounded corners' radius, at most half the box.
Vec2 CornerRadius(const ShapeFrame& frame, LocalBox box, float cornerPixels) {
    return PixelsInBox(frame, box, cornerPixels, 0.5f);
}

// A spiked box's teeth: at most a quarter of the short side deep.
Vec2 ToothDepth(const ShapeFrame& frame, LocalBox box, float detailPixels) {
    return PixelsInBox(frame, box, detailPixels, 0.25f);
}

// One side's teeth, from a to b along the core's edge, their tips pushed out by `out`; teeth
// about twice as wide as deep.
void AddTeeth(Vec2 a, Vec2 b, Vec2 out, float depth, std::vector<Vec2>& points) {
    const float length = Length(b - a);
    // A side of 40 with teeth 5 deep gets 4 of them. The depth must be above zero, which
    // SpikedBoxOutline ensures by drawing thinner boxes plain.
    const int teeth = std::max(1, static_cast<int>(std::lround(length / (2 * depth))));
    for (int i = 0; i < teeth; ++i) {
        const Vec2 from = a + (b - a) * (static_cast<float>(i) / teeth);
        const Vec2 to = a + (b - a) * (static_cast<float>(i + 1) / teeth);
        // Each tooth adds its base start and its tip only. The side's end point b is the next
        // side's first point, so four calls in turn close the outline without repeats.
        points.push_back(from);
        points.push_back((from + to) * 0.5f + out);
    }
}

// A core box with teeth on every side reaching out to the box's edge: a block of needles. A box
// too thin for teeth a pixel deep is drawn plain: their count grows as their depth shrinks.
std::vector<Vec2> SpikedBoxOutline(const ShapeFrame& frame, LocalBox box, float detailPixels) {
    constexpr float kThinnestToothPixels = 1;
    const Vec2 depth = ToothDepth(frame, box, detailPixels);
    if (depth.x * Length(frame.axisX) < kThinnestToothPixels) return BoxOutline(box);
    const LocalBox core{box.min + depth, box.max - depth};
    std::vector<Vec2> points;
    // The sides run counter-clockwise from the bottom. The tips move out by the depth of the axis
    // across the side, while the tooth count uses the depth of the axis along it, in the same
    // units as the side's length.
    AddTeeth(core.min, {core.max.x, core.min.y}, {0, -depth.y}, depth.x, points);
    AddTeeth({core.max.x, core.min.y}, core.max, {depth.x, 0}, depth.y, points);
    AddTeeth(core.max, {core.min.x, core.max.y}, {0, depth.y}, depth.x, points);
    AddTeeth({core.min.x, core.max.y}, core.min, {-depth.x, 0}, depth.y, points);
    return points;
}

// Builds the whole outline before any fill. detailPixels is the corner radius of a rounded box and
// the tooth depth of a spiked one; the other shapes ignore it. An unknown name returns false and
// leaves the outline as it was.
bool Outline(std::string_view shape, const ShapeFrame& frame, LocalBox box, float detailPixels,
             std::vector<Vec2>& outline) {
    if (shape == "box" || shape == "image") {
        outline = BoxOutline(box);
    } else if (shape == "roundedBox") {
        const Vec2 radius = CornerRadius(frame, box, detailPixels);
        // SegmentsFor counts a full circle, and each corner is a quarter of one.
        const int segments = std::max(3, SegmentsFor(detailPixels) / 4);
        outline = RoundedBoxOutline(box, radius, segments);
    } else if (shape == "circle") {
        outline = EllipseOutline(box, SegmentsFor(RadiusPixels(frame, box)));
    } else if (shape == "triangle") {
        outline = TriangleOutline(box);
    } else if (shape == "star") {
        outline = StarOutline(box);
    } else if (shape == "spikedBox") {
        outline = SpikedBoxOutline(frame, box, detailPixels);
    } else {
        return false;
    }
    return true;
}

Contour ToOutput(const ShapeFrame& frame, const std::vector<Vec2>& local) {
    Contour out;
    out.reserve(local.size());
    for (Vec2 p : local) out.push_back(frame.At(p));
    return out;
}

void OutlineContours(const ShapeFrame& frame, std::vector<Vec2> outline, LocalBox box, Fill fill,
                     std::vector<Contour>& contours) {
    if (fill.kind == FillKind::Horizontal) {
        const float amount = std::clamp(fill.amount, 0.0f, 1.0f);
        if (amount <= 0) return;
        // The cut is measured along the box: from 10 to 50, an amount of 0.25 keeps what lies left
        // of 20.
        outline = ClipLeftOf(outline, box.min.x + (box.max.x - box.min.x) * amount);
    }
    // A full radial fill skips the sweep and keeps the outline's exact points.
    if (fill.kind == FillKind::Radial && fill.amount < 1) {
        if (fill.amount <= 0) return;
        const Vec2 centre = box.Centre();
        std::vector<Vec2> sector = RadialSweep(outline, centre, fill.amount);
        // The sweep holds only points on the edge; the centre in front makes them a closed slice.
        sector.insert(sector.begin(), centre);
        contours.push_back(ToOutput(frame, sector));
        return;
    }
    // Clipping can leave fewer than three points, which enclose no area.
    if (outline.size() >= 3) contours.push_back(ToOutput(frame, outline));
}

// Builds the band directly from angles. Only a radial fill shortens it; with another kind the ring
// is drawn whole.
void RingContours(const ShapeFrame& frame, LocalBox box, Fill fill,
                  std::vector<Contour>& contours) {
    const float radius = RadiusPixels(frame, box);
    const Vec2 half = (box.max - box.min) * 0.5f;
    const float smaller =
        std::min(Length(frame.axisX) * std::abs(half.x), Length(frame.axisY) * std::abs(half.y));
    const float thickness = std::max(kMinRingPixels, smaller * kRingThickness);
    // The inner edge as a share of the outer: a smaller radius of 50 gives a band of 9 pixels and
    // an inset of 0.82. At 2 pixels or less the inset is 0 and the hole shrinks to the centre.
    const float inset = std::clamp(1 - thickness / std::max(smaller, 1e-6f), 0.0f, 1.0f);
    const float amount = fill.kind == FillKind::Radial ? std::clamp(fill.amount, 0.0f, 1.0f) : 1;
    if (amount <= 0) return;
    const int segments = std::max(2, static_cast<int>(SegmentsFor(radius) * amount + 0.5f));
    const bool closed = amount >= 1;
    // A full ring leaves out the end point, which would repeat the first; an arc needs both its
    // ends.
    const int points = closed ? segments : segments + 1;
    const Vec2 centre = box.Centre();
    Contour outer, inner;
    for (int i = 0; i < points; ++i) {
        const Vec2 d = Direction(kTurn * amount * static_cast<float>(i) / segments);
        const Vec2 edge{centre.x + d.x * half.x, centre.y + d.y * half.y};
        outer.push_back(frame.At(edge));
        inner.push_back(frame.At(centre + (edge - centre) * inset));
    }
    // The hole runs the other way round, so it stays empty.
    std::reverse(inner.begin(), inner.end());
    // A full ring is two contours wound in opposite directions.
    if (closed) {
        contours.push_back(std::move(outer));
        contours.push_back(std::move(inner));
        return;
    }
    // An arc is one contour: out along the outer edge, then back along the reversed inner one.
    outer.insert(outer.end(), inner.begin(), inner.end());
    contours.push_back(std::move(outer));
}

// A rounded box's edge alone, a ring's minimum width wide: the box less the box inset by it.
void RoundedOutlineContours(const ShapeFrame& frame, LocalBox box, float cornerPixels,
                            std::vector<Contour>& contours) {
    const float lengthX = std::max(Length(frame.axisX), 1e-6f);
    const float lengthY = std::max(Length(frame.axisY), 1e-6f);
    const Vec2 inset{kMinRingPixels / lengthX, kMinRingPixels / lengthY};
    const LocalBox inner{box.min + inset, box.max - inset};
    const int segments = std::max(3, SegmentsFor(cornerPixels) / 4);
    contours.push_back(
        ToOutput(frame, RoundedBoxOutline(box, CornerRadius(frame, box, cornerPixels), segments)));
    // A box no more than twice the edge's width on a side has no room for a hole and stays solid.
    if (inner.max.x <= inner.min.x || inner.max.y <= inner.min.y) return;
    std::vector<Vec2> hole =
        RoundedBoxOutline(inner, CornerRadius(frame, inner, cornerPixels), segments);
    // The hole runs the other way round, so it stays empty.
    std::reverse(hole.begin(), hole.end());
    contours.push_back(ToOutput(frame, hole));
}

}  // namespace

// Any other name means no fill, and the given amount is then replaced by 1.
Fill Fill::Parse(std::string_view name, float amount) {
    if (name == "radial") return {FillKind::Radial, amount};
    if (name == "horizontal") return {FillKind::Horizontal, amount};
    return {FillKind::None, 1};
}

std::vector<Vec2> EllipseOutline(LocalBox box, int segments) {
    const Vec2 centre = box.Centre(), half = (box.max - box.min) * 0.5f;
    std::vector<Vec2> points;
    points.reserve(segments);
    for (int i = 0; i < segments; ++i) {
        // The angle stops one step short of a full turn, since a contour closes itself and needs
        // no repeated first point.
        const float angle = kTurn * static_cast<float>(i) / static_cast<float>(segments);
        points.push_back(
            {centre.x + std::cos(angle) * half.x, centre.y + std::sin(angle) * half.y});
    }
    return points;
}

std::vector<Vec2> RoundedBoxOutline(LocalBox box, Vec2 radius, int segmentsPerCorner) {
    // Corner centres counter-clockwise from the bottom right, each with its quarter turn.
    const Vec2 centres[4] = {{box.max.x - radius.x, box.min.y + radius.y},
                             {box.max.x - radius.x, box.max.y - radius.y},
                             {box.min.x + radius.x, box.max.y - radius.y},
                             {box.min.x + radius.x, box.min.y + radius.y}};
    std::vector<Vec2> points;
    points.reserve(4 * (segmentsPerCorner + 1));
    for (int corner = 0; corner < 4; ++corner) {
        // The corners start at -90, 0, 90 and 180 degrees. Each arc includes both its ends, and
        // the straight sides are simply the joins from one arc to the next.
        const float start = kTurn * (static_cast<float>(corner) - 1) / 4;
        for (int i = 0; i <= segmentsPerCorner; ++i) {
            const float angle = start + kTurn / 4 * static_cast<float>(i) / segmentsPerCorner;
            points.push_back({centres[corner].x + std::cos(angle) * radius.x,
                              centres[corner].y + std::sin(angle) * radius.y});
        }
    }
    return points;
}

std::vector<Vec2> ClipLeftOf(const std::vector<Vec2>& outline, float x) {
    std::vector<Vec2> clipped;
    for (size_t i = 0; i < outline.size(); ++i) {
        const Vec2 p = outline[i], q = outline[(i + 1) % outline.size()];
        const bool pIn = p.x <= x, qIn = q.x <= x;
        if (pIn) clipped.push_back(p);
        // An edge that crosses the line adds the crossing point, so the cut side is closed along
        // x. With one end on each side, q.x and p.x differ and the division holds: from 0 to 10, a
        // cut at 4 gives t = 0.4.
        if (pIn != qIn) {
            const float t = (x - p.x) / (q.x - p.x);
            clipped.push_back({x, p.y + (q.y - p.y) * t});
        }
    }
    return clipped;
}

// Returns the edge points clockwise from twelve o'clock, without the centre. The centre must lie
// inside the outline for the rays to leave it.
std::vector<Vec2> RadialSweep(const std::vector<Vec2>& outline, Vec2 centre, float amount) {
    const float sweep = kTurn * std::clamp(amount, 0.0f, 1.0f);
    // Even steps, plus the outline's own corners so a box keeps its corners.
    std::vector<float> sweeps;
    // 64 steps to a full turn, so a quarter takes 16; both the start and the end of the sweep are
    // included.
    const int steps = std::max(2, static_cast<int>(std::ceil(64 * amount)));
    for (int i = 0; i <= steps; ++i) sweeps.push_back(sweep * static_cast<float>(i) / steps);
    for (Vec2 p : outline) {
        const float s = SweepOf(std::atan2(p.y - centre.y, p.x - centre.x));
        if (s < sweep) sweeps.push_back(s);
    }
    // The corners were added after the even steps; unsorted, the outline would jump back and cross
    // itself.
    std::sort(sweeps.begin(), sweeps.end());
    std::vector<Vec2> points;
    points.reserve(sweeps.size());
    for (float s : sweeps) points.push_back(RayExit(outline, centre, Direction(s)));
    return points;
}

// Appends to contours without clearing them. False means an unknown shape name; true may still add
// nothing, as with a fill amount of 0.
bool ShapeContours(std::string_view shape, const ShapeFrame& frame, LocalBox box, Fill fill,
                   float detailPixels, std::vector<Contour>& contours) {
    if (shape == "ring") {
        RingContours(frame, box, fill, contours);
        return true;
    }
    if (shape == "roundedOutline") {
        RoundedOutlineContours(frame, box, detailPixels, contours);
        return true;
    }
    std::vector<Vec2> outline;
    if (!Outline(shape, frame, box, detailPixels, outline)) return false;
    OutlineContours(frame, std::move(outline), box, fill, contours);
    return true;
}

std::vector<Contour> PolygonContours(const ShapeFrame& frame, const std::vector<Vec2>& points,
                                     Fill fill) {
    std::vector<Contour> contours;
    if (points.size() < 3) return contours;
    // Starting from the first point rather than zero keeps the origin from stretching the box. The
    // fill depends on that box for its cut line and its centre.
    LocalBox box{points[0], points[0]};
    for (Vec2 p : points) {
        box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y)};
        box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y)};
    }
    OutlineContours(frame, points, box, fill, contours);
    return contours;
}

Contour LineContour(const std::vector<Vec2>& points, float startWidth, float endWidth) {
    Contour left, right;
    if (points.size() < 2) return left;
    // Distance travelled up to each point, so the width changes with length and not with the point
    // count. With points at 0, 30 and 100 and widths from 10 to 0, the middle one is 7 wide.
    std::vector<float> along(points.size(), 0);
    for (size_t i = 1; i < points.size(); ++i)
        along[i] = along[i - 1] + Length(points[i] - points[i - 1]);
    // Keeps the division below defined when all points coincide.
    const float total = std::max(along.back(), 1e-6f);
    for (size_t i = 0; i < points.size(); ++i) {
        // An inner point takes its direction from the neighbours on both sides, which evens out
        // the bend; an end point has only its one segment.
        const size_t from = i == 0 ? 0 : i - 1, to = i + 1 < points.size() ? i + 1 : i;
        const Vec2 d = points[to] - points[from];
        const float length = Length(d);
        // Where the neighbours coincide, as when a line doubles back, there is no direction, and
        // both sides fall on the point itself.
        const Vec2 normal = length > 1e-6f ? Vec2{-d.y / length, d.x / length} : Vec2{};
        const float width = startWidth + (endWidth - startWidth) * along[i] / total;
        left.push_back(points[i] + normal * (width / 2));
        right.push_back(points[i] - normal * (width / 2));
    }
    // Along the left side and back along the right gives one closed outline.
    left.insert(left.end(), right.rbegin(), right.rend());
    return left;
}

}  // namespace deflect
