/*
 * Checks that Letterbox::Fit scales the 1280x720 reference picture evenly to an output and centres
 * it, and that points convert both ways.
 */
#include <gtest/gtest.h>

#include "platform/drawing/letterbox.h"

namespace deflect {
namespace {

struct FitCase {
    const char* what;
    int width, height;
    float scale, left, top;
};

class LetterboxFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(LetterboxFitTest, ScalesUniformlyAndCentres) {
    const FitCase& c = GetParam();
    const Letterbox box = Letterbox::Fit(c.width, c.height);
    EXPECT_FLOAT_EQ(box.scale, c.scale) << c.what;
    EXPECT_FLOAT_EQ(box.left, c.left) << c.what;
    EXPECT_FLOAT_EQ(box.top, c.top) << c.what;
}

// The scale is the smaller of width / 1280 and height / 720, and the spare room is halved. For
// 720x1280 the scale is 0.5625 and the picture 405 high, so top = (1280 - 405) / 2 = 437.5.
INSTANTIATE_TEST_SUITE_P(
    Outputs, LetterboxFitTest,
    ::testing::Values(FitCase{"the reference size", 1280, 720, 1, 0, 0},
                      FitCase{"half size", 640, 360, 0.5f, 0, 0},
                      FitCase{"wider: bars left and right", 1920, 720, 1, 320, 0},
                      FitCase{"taller: bars above and below", 1280, 1000, 1, 0, 140},
                      FitCase{"a phone held upright", 720, 1280, 0.5625f, 0, 437.5f}));

TEST(Letterbox, TurnsTheReferenceYUpIntoTheOutputsYDownAndBack) {
    // This size scales by 1.5 with no bars, so the reference corners land on the output's corners.
    const Letterbox box = Letterbox::Fit(1920, 1080);
    EXPECT_EQ(box.ToOutput({0, 0}), (Vec2{0, 1080}));
    EXPECT_EQ(box.ToOutput({1280, 720}), (Vec2{1920, 0}));
    const Vec2 back = box.ToReference(box.ToOutput({321, 123}));
    EXPECT_NEAR(back.x, 321, 1e-3);
    EXPECT_NEAR(back.y, 123, 1e-3);
}

}  // namespace
}  // namespace deflect
