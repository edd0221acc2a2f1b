/*
 * Checks the outlines of the vector shapes as lists of points, so nothing is drawn. Most tests use
 * the square from -1 to 1, whose area of 4 and corners are easy to work out by hand. They go from
 * single outlines, through clipping and sweeping, to whole shapes picked by name, which append
 * their contours to a list the caller owns.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "platform/drawing/shapes.h"

namespace deflect {
namespace {

// Shoelace formula: each edge adds a cross product, and the modulo closes the outline from the
// last point to the first. For kSquare each of the four edges adds 2, so twice is 8 and the area
// 4. The absolute value makes the winding direction irrelevant, and an empty outline gives 0.
float Area(const std::vector<Vec2>& outline) {
    float twice = 0;
    for (size_t i = 0; i < outline.size(); ++i) {
        const Vec2 p = outline[i], q = outline[(i + 1) % outline.size()];
        twice += p.x * q.y - q.x * p.y;
    }
    return std::abs(twice) / 2;
}

const LocalBox kSquare{{-1, -1}, {1, 1}};

TEST(VectorShapes, AnEllipseOutlineLiesOnItsEllipse) {
    // The box is 4 wide and 2 high, so the half axes are 2 and 1 and each point must satisfy x²/4
    // + y² = 1.
    for (Vec2 p : EllipseOutline({{-2, -1}, {2, 1}}, 40))
        EXPECT_NEAR(p.x * p.x / 4 + p.y * p.y, 1, 1e-5);
}

TEST(VectorShapes, ARoundedBoxStaysInsideItsBoxAndReachesEverySide) {
    const auto outline = RoundedBoxOutline(kSquare, {0.3f, 0.3f}, 4);
    // Zero works as a start for all four extremes because the box straddles the origin.
    float left = 0, right = 0, bottom = 0, top = 0;
    for (Vec2 p : outline) {
        EXPECT_LE(std::abs(p.x), 1 + 1e-5f);
        EXPECT_LE(std::abs(p.y), 1 + 1e-5f);
        left = std::min(left, p.x), right = std::max(right, p.x);
        bottom = std::min(bottom, p.y), top = std::max(top, p.y);
    }
    EXPECT_FLOAT_EQ(left, -1);
    EXPECT_FLOAT_EQ(right, 1);
    EXPECT_FLOAT_EQ(bottom, -1);
    EXPECT_FLOAT_EQ(top, 1);
    EXPECT_LT(Area(outline), 4.0f) << "the corners are cut";
}

TEST(VectorShapes, AHorizontalCutKeepsTheLeftPart) {
    const std::vector<Vec2> square{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    // A cut at x = 0 leaves 1 by 2, an area of 2; at 0.5 it leaves 1.5 by 2, which is 3; at -2 the
    // whole square lies to the right.
    EXPECT_FLOAT_EQ(Area(ClipLeftOf(square, 0)), 2);
    EXPECT_FLOAT_EQ(Area(ClipLeftOf(square, 0.5f)), 3);
    EXPECT_TRUE(ClipLeftOf(square, -2).empty());
}

TEST(VectorShapes, ARadialSweepRunsClockwiseFromTwelveOClock) {
    const std::vector<Vec2> square{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    const auto quarter = RadialSweep(square, {0, 0}, 0.25f);
    ASSERT_GE(quarter.size(), 3u);
    EXPECT_NEAR(quarter.front().x, 0, 1e-5);
    EXPECT_NEAR(quarter.front().y, 1, 1e-5);
    EXPECT_NEAR(quarter.back().x, 1, 1e-5);
    EXPECT_NEAR(quarter.back().y, 0, 1e-5);
    for (Vec2 p : quarter) {
        EXPECT_GE(p.x, -1e-5f);
        EXPECT_GE(p.y, -1e-5f);
    }
    // The corner (1, 1) lies halfway through the quarter turn; a sweep that joined only its two
    // ends would cut it off.
    bool corner = false;
    for (Vec2 p : quarter)
        corner = corner || (std::abs(p.x - 1) < 1e-5 && std::abs(p.y - 1) < 1e-5);
    EXPECT_TRUE(corner) << "a box keeps its corner";
}

TEST(VectorShapes, KnowsTheSceneShapeNamesAndNoOthers) {
    const ShapeFrame frame{{100, 100}, {50, 0}, {0, -50}};
    for (const char* shape :
         {"box", "roundedBox", "roundedOutline", "circle", "ring", "triangle", "star",
          "spikedBox"}) {
        std::vector<Contour> contours;
        EXPECT_TRUE(ShapeContours(shape, frame, kSquare, {}, 10, contours)) << shape;
        EXPECT_FALSE(contours.empty()) << shape;
    }
    std::vector<Contour> contours;
    EXPECT_FALSE(ShapeContours("hexagram", frame, kSquare, {}, 10, contours));
    EXPECT_TRUE(contours.empty());
}

TEST(VectorShapes, ASpikedBoxTooThinForTeethIsAPlainBox) {
    const ShapeFrame frame{{100, 100}, {50, 0}, {0, -50}};
    // One box has no height at all and the other a thousandth of a unit. Four points mean the bare
    // corners, with no tooth added.
    for (const LocalBox flat : {LocalBox{{-1, 0}, {1, 0}}, LocalBox{{-1, 0}, {1, 0.001f}}}) {
        std::vector<Contour> contours;
        ASSERT_TRUE(ShapeContours("spikedBox", frame, flat, {}, 10, contours));
        ASSERT_EQ(contours.size(), 1u);
        EXPECT_EQ(contours[0].size(), 4u);
    }
}

TEST(VectorShapes, ARingIsAnOutlineAndItsHoleAndAnEmptyFillIsNothing) {
    const ShapeFrame frame{{100, 100}, {50, 0}, {0, -50}};
    std::vector<Contour> ring;
    ShapeContours("ring", frame, kSquare, {}, 0, ring);
    EXPECT_EQ(ring.size(), 2u);
    for (const Fill fill : {Fill{FillKind::Radial, 0}, Fill{FillKind::Horizontal, 0}}) {
        std::vector<Contour> contours;
        ShapeContours("circle", frame, kSquare, fill, 0, contours);
        EXPECT_TRUE(contours.empty());
    }
}

TEST(VectorShapes, ALineIsOneOutlineAsWideAsAskedAtEachEnd) {
    const Contour outline = LineContour({{0, 0}, {100, 0}}, 4, 10);
    ASSERT_EQ(outline.size(), 4u);
    // Points 0 and 3 sit at the start of the line and 1 and 2 at its end, so for a horizontal line
    // their difference in y is the width there.
    EXPECT_FLOAT_EQ(std::abs(outline[0].y - outline[3].y), 4);
    EXPECT_FLOAT_EQ(std::abs(outline[1].y - outline[2].y), 10);
}

}  // namespace
}  // namespace deflect
