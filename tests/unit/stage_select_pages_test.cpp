// The shipped stage select's levels turn by thirds: however a drag or a fling lets go, the
// content comes to rest on a third, never between two.

#include <cctype>
#include <cmath>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "game/front_end/stage_select_pages.h"
#include "game/front_end/ui_not_stage.h"
#include "game/rules/settings_keys.h"
#include "platform/ui/scroll_view.h"
#include "tests/support/test_world.h"

namespace deflect {
namespace {

struct PageCase {
    const char* what;
    int32_t from;     // the third shown first
    float distance;   // reference pixels the pointer travels, to the left when positive
    double seconds;   // how long the drag takes
    bool heldStill;   // the pointer rests before letting go, leaving no fling
    int32_t settles;  // the third it comes to rest on
};

void PrintTo(const PageCase& c, std::ostream* out) {
    *out << c.what;
}

class StageSelectPagesTest : public ::testing::TestWithParam<PageCase> {
protected:
    testing::TestWorld world;
};

TEST_P(StageSelectPagesTest, ADragOrAFlingComesToRestOnAThird) {
    const PageCase& c = GetParam();
    world.CopyShippedScene("StageSelectScene");
    world.settings().SetInt(keys::kStageSelectInitialPosX, c.from);
    world.Start("StageSelectScene");
    GameObject& content = world.Object("ContentOfScrollViewInLevelSelectScene");
    ASSERT_FLOAT_EQ(content.LocalPosition().x, UINotStage::kScrollThirds[c.from]);

    // Across the middle of the view, one pointer event a frame.
    Input& input = world.engine().input();
    const float y = 330, fromX = c.distance > 0 ? 700 : 100;
    input.QueuePointer(PointerEventType::Press, {fromX, y});
    world.RunFrames(1);
    const int frames = static_cast<int>(std::lround(c.seconds * 60));
    for (int i = 1; i <= frames; ++i) {
        input.QueuePointer(PointerEventType::Move, {fromX - c.distance * i / frames, y});
        world.RunFrames(1);
    }
    if (c.heldStill) world.RunSeconds(1);
    input.QueuePointer(PointerEventType::Release, {fromX - c.distance, y});

    // At rest: the view carries nothing on and the pages have nothing left to turn.
    const auto& view = world.Get<ScrollView>("ScrollViewOfLevels");
    const auto& pages = world.Get<StageSelectPages>("ScrollViewOfLevels");
    int waited = 0;
    do {
        world.RunFrames(1);
    } while ((view.velocity.x != 0 || pages.settlingOn >= 0) && ++waited < 600);
    EXPECT_LT(waited, 600) << c.what << ": still moving after 10 s";
    EXPECT_FLOAT_EQ(content.LocalPosition().x, UINotStage::kScrollThirds[c.settles]) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Gestures, StageSelectPagesTest,
    ::testing::Values(
        PageCase{"a fling of 500 px in 0.3 s turns one page", 0, 500, 0.3, false, 1},
        PageCase{"the same fling back", 1, -500, 0.3, false, 0},
        PageCase{"a fling of a page and a half turns the second", 0, 1100, 0.3, false, 2},
        PageCase{"a short fling turns a page", 0, 100, 0.1, false, 1},
        PageCase{"a fling past the last page stays on it", 2, 500, 0.3, false, 2},
        PageCase{"a short drag let go at rest goes back", 1, 200, 0.5, true, 1},
        PageCase{"a drag past half a page let go at rest turns it", 0, 450, 0.8, true, 1}),
    [](const ::testing::TestParamInfo<PageCase>& info) {
        std::string name;
        for (const char* c = info.param.what; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
        return name;
    });

}  // namespace
}  // namespace deflect
