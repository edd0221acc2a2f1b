/*
 * Checks at which distances from the screen's edges a ball still counts as in view, using a table
 * of views and positions.
 */
#include "game/ball/ball_in_view.h"

#include <gtest/gtest.h>

namespace deflect {
namespace {

struct ViewCase {
    const char* name;
    WorldView view;
    Vec2 ball;
    bool inView;
};

class BallInViewTest : public ::testing::TestWithParam<ViewCase> {};

TEST_P(BallInViewTest, KeepsTheBallClearOfTheScreensEdges) {
    EXPECT_EQ(BallInView(GetParam().view, GetParam().ball), GetParam().inView);
}

// The usual view: 10 units high, 17.78 wide, 72 reference pixels a unit.
const WorldView kUsual{{2, -1}, 72};

// The usual view reaches 8.89 units sideways and 5 up or down. A ball 8.8 to the right is on
// screen but too near the edge, while 8.1 is clear. At 60 pixels a unit the half height is 6, so
// 5.2 passes, though it would be off the usual screen.
INSTANTIATE_TEST_SUITE_P(
    Cases, BallInViewTest,
    ::testing::Values(ViewCase{"centre", kUsual, {2, -1}, true},
                      ViewCase{"inside_the_margin_right", kUsual, {2 + 8.8f, -1}, false},
                      ViewCase{"at_the_margin_right", kUsual, {2 + 8.1f, -1}, true},
                      ViewCase{"inside_the_margin_below", kUsual, {2, -1 - 4.5f}, false},
                      ViewCase{"at_the_margin_above", kUsual, {2, -1 + 4.2f}, true},
                      ViewCase{"off_screen", kUsual, {30, 0}, false},
                      // Half the screen's height is 6 units here.
                      ViewCase{"a_bigger_view", {{0, 0}, 60}, {0, -5.2f}, true}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace deflect
