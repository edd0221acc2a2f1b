/*
 * Checks a software polygon filler by drawing on a small black surface and reading pixels back.
 * Only red is painted on black, so the red channel shows directly how much of a pixel was covered
 * or blended.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "platform/sdl/rasterizer.h"

namespace deflect {
namespace {

class RasterizerTest : public ::testing::Test {
protected:
    RasterizerTest() { SDL_FillRect(surface, nullptr, 0xFF000000); }
    ~RasterizerTest() override { SDL_FreeSurface(surface); }
    // The red channel of a pixel, 0..255.
    int Red(int x, int y) const {
        // The pitch is in bytes, so the row is found through a byte pointer before reading 32-bit
        // pixels.
        const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        return (reinterpret_cast<const Uint32*>(row)[x] >> 16) & 0xFF;
    }
    static Contour Square(float left, float top, float side) {
        return {{left, top}, {left + side, top}, {left + side, top + side}, {left, top + side}};
    }

    // Must stand before the rasterizer, which is built from it; members are initialised in order
    // of declaration.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    Rasterizer rasterizer{surface};
    const SDL_Color red{255, 0, 0, 255};
};

TEST_F(RasterizerTest, CoversWholePixelsExactlyAndEdgePixelsByTheirShare) {
    rasterizer.Fill({Square(10, 10, 10)}, red);
    EXPECT_EQ(Red(10, 10), 255);
    EXPECT_EQ(Red(19, 19), 255);
    EXPECT_EQ(Red(20, 15), 0);
    EXPECT_EQ(Red(9, 15), 0);
    // The square spans x 30.5 to 40.5, so columns 30 and 40 are half covered and the ones between
    // fully.
    rasterizer.Fill({Square(30.5f, 30, 10)}, red);
    EXPECT_NEAR(Red(30, 35), 128, 2) << "half the pixel";
    EXPECT_EQ(Red(31, 35), 255);
    EXPECT_NEAR(Red(40, 35), 128, 2);
}

TEST_F(RasterizerTest, BlendsByTheColoursAlphaOverWhatIsThere) {
    rasterizer.Fill({Square(10, 10, 10)}, {255, 0, 0, 128});
    EXPECT_NEAR(Red(15, 15), 128, 1);
    rasterizer.Fill({Square(10, 10, 10)}, {255, 0, 0, 128});
    // The second coat covers half of what is missing: 128 + (255 - 128) * 128 / 255 is about 192.
    EXPECT_NEAR(Red(15, 15), 192, 1);
}

TEST_F(RasterizerTest, AContourRunningTheOtherWayInsideIsAHole) {
    Contour hole = Square(20, 20, 10);
    // Reversing the points turns the contour's direction, which is what makes it cut out instead
    // of filling again.
    std::reverse(hole.begin(), hole.end());
    rasterizer.Fill({Square(10, 10, 30), hole}, red);
    EXPECT_EQ(Red(15, 15), 255);
    EXPECT_EQ(Red(25, 25), 0);
    EXPECT_EQ(Red(35, 35), 255);
}

TEST_F(RasterizerTest, DrawsNothingOutsideTheClip) {
    rasterizer.SetClip({0, 0, 32, 32});
    rasterizer.Fill({Square(20, 20, 30)}, red);
    EXPECT_EQ(Red(25, 25), 255);
    // This pixel and the next lie inside the square, which reaches to 50, so only the clip keeps
    // them black.
    EXPECT_EQ(Red(40, 25), 0);
    EXPECT_EQ(Red(25, 40), 0);
}

TEST_F(RasterizerTest, ASmoothEdgeRisesStepByStepAcrossItsSlope) {
    // With y pointing down, this triangle fills the half below the diagonal, which cuts pixel (32,
    // 32) in two.
    rasterizer.Fill({{{0, 0}, {64, 64}, {0, 64}}}, red);
    EXPECT_EQ(Red(5, 40), 255);
    EXPECT_EQ(Red(40, 5), 0);
    EXPECT_GT(Red(32, 32), 60) << "on the diagonal, about half";
    EXPECT_LT(Red(32, 32), 200);
}

}  // namespace
}  // namespace deflect
