#include <gtest/gtest.h>

#include "platform/sdl/frame_surface.h"
#include "platform/ui/button.h"
#include "platform/ui/scroll_view.h"
#include "tests/support/surface_pixels.h"
#include "tests/support/test_world.h"

namespace deflect {
namespace {
using nlohmann::json;

json UiButton(const char* name, float x) {
    return {{"name", name},
            {"position", {x, 0}},
            {"components",
             {{{"type", "UiRect"}, {"size", {80, 80}}},
              {{"type", "Image"}, {"color", {1, 1, 1, 1}}},
              {{"type", "Button"}}}}};
}

// A 400x100 view from x 200 to 600 on a row of content 1200 wide that starts at the view's left
// edge: a button inside the view, one to the right of it (on screen, but hidden), and a picture
// between buttons to drag by.
json LevelRow(bool horizontal = true) {
    json content = {
        {"name", "Content"},
        {"position", {-200, 0}},
        {"components", {{{"type", "UiRect"}, {"size", {1200, 100}}, {"pivot", {0, 0.5}}}}},
        {"children",
         {UiButton("BtShown", 60),
          {{"name", "Gap"},
           {"position", {250, 0}},
           {"components",
            {{{"type", "UiRect"}, {"size", {100, 100}}},
             {{"type", "Image"}, {"color", {0.3, 0.3, 0.3, 1}}}}}},
          UiButton("BtHidden", 700)}}};
    json view = {{"name", "View"},
                 {"position", {400, 360}},
                 {"components",
                  {{{"type", "UiRect"}, {"size", {400, 100}}},
                   {{"type", "Image"}, {"color", {0.1, 0.1, 0.1, 1}}},
                   {{"type", "ScrollView"},
                    {"content", "@View/Content"},
                    {"horizontal", horizontal},
                    {"vertical", !horizontal}}}},
                 {"children", {content}}};
    return {{"objects", {view}}};
}

class ScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.WriteScene("Row", LevelRow());
        world.Start("Row");
    }
    // One frame of pointer events, in screen pixels.
    void Pointer(PointerEventType type, float x, float y = 360) {
        world.engine().input().QueuePointer(type, {x, y});
        world.RunFrames(1);
    }
    // A drag over a few frames. Held still for a second before the release, it leaves no fling.
    void Drag(float fromX, float toX, bool fling = false) {
        constexpr int kSteps = 4;
        Pointer(PointerEventType::Press, fromX);
        for (int i = 1; i <= kSteps; ++i)
            Pointer(PointerEventType::Move, fromX + (toX - fromX) * i / kSteps);
        if (!fling) world.RunSeconds(1);
        Pointer(PointerEventType::Release, toX);
    }
    float ContentX() { return world.Object("Content").LocalPosition().x; }
    int Clicks(const char* button) { return world.Get<Button>(button).clickCount; }

    testing::TestWorld world;
};

TEST_F(ScrollViewTest, ADragMovesTheContentAndItsEdgesStopIt) {
    Drag(500, 300);
    EXPECT_FLOAT_EQ(ContentX(), -400);
    // The content's right edge (1200 wide) stops at the view's right edge: 800 to the left.
    Drag(500, -400, true);
    world.RunSeconds(2);
    EXPECT_FLOAT_EQ(ContentX(), -1000);
    Drag(300, 1200, true);
    world.RunSeconds(2);
    EXPECT_FLOAT_EQ(ContentX(), -200) << "back at the start, and no further";
}

TEST_F(ScrollViewTest, AFlingCarriesOnAfterTheReleaseAndSlowsToAStop) {
    Drag(550, 450, true);
    const float released = ContentX();
    world.RunFrames(1);
    const float firstStep = released - ContentX();
    world.RunFrames(30);
    const float later = ContentX();
    world.RunFrames(1);
    const float laterStep = later - ContentX();
    EXPECT_GT(firstStep, 0) << "still moving left";
    EXPECT_LT(laterStep, firstStep / 2) << "and slowing";
    world.RunSeconds(5);
    EXPECT_EQ(world.Get<ScrollView>("View").velocity.x, 0);
    EXPECT_GT(ContentX(), -1000) << "a short fling ends before the edge";
}

TEST_F(ScrollViewTest, ATapClicksAButtonButADragThatStartsOnItScrollsInstead) {
    // BtShown sits at x 260 on the screen.
    Pointer(PointerEventType::Press, 260);
    Pointer(PointerEventType::Move, 265);
    Pointer(PointerEventType::Release, 265);
    EXPECT_EQ(Clicks("BtShown"), 1) << "a move under the threshold is still a tap";
    Drag(260, 200);
    EXPECT_EQ(Clicks("BtShown"), 1);
    EXPECT_FALSE(world.Get<Button>("BtShown").pressed);
    EXPECT_FLOAT_EQ(ContentX(), -260) << "the whole drag, from where the press began";
}

TEST_F(ScrollViewTest, WhatTheViewHidesTakesNoPressUntilScrolledIn) {
    // BtHidden is at x 900: on screen, right of the view.
    Pointer(PointerEventType::Press, 900);
    Pointer(PointerEventType::Release, 900);
    EXPECT_EQ(Clicks("BtHidden"), 0);
    Drag(500, 100);
    const float at = world.Object("BtHidden").Position().x;
    ASSERT_GT(at, 200);
    ASSERT_LT(at, 600);
    Pointer(PointerEventType::Press, at);
    Pointer(PointerEventType::Release, at);
    EXPECT_EQ(Clicks("BtHidden"), 1);
}

TEST(ScrollView, VerticalContentStartsAtTheTopAndScrollsUpToItsBottom) {
    // The same row turned into a column: content 100 wide, 1200 high, its top at the view's.
    json scene = LevelRow(false);
    json& view = scene["objects"][0];
    view["components"][0]["size"] = {100, 400};
    json& content = view["children"][0];
    content["position"] = {0, 200};
    content["components"][0]["size"] = {100, 1200};
    content["components"][0]["pivot"] = {0.5, 1};
    content["children"] = json::array();
    testing::TestWorld world;
    world.WriteScene("Column", scene);
    world.Start("Column");
    auto drag = [&world](float fromY, float toY) {
        world.engine().input().QueuePointer(PointerEventType::Press, {400, fromY});
        world.engine().input().QueuePointer(PointerEventType::Move, {400, toY});
        world.engine().input().QueuePointer(PointerEventType::Release, {400, toY});
        world.RunSeconds(2);
    };
    drag(300, 200);
    EXPECT_FLOAT_EQ(world.Object("Content").LocalPosition().y, 200) << "the top cannot come down";
    drag(200, 1500);
    EXPECT_FLOAT_EQ(world.Object("Content").LocalPosition().y, 1000)
        << "the bottom stops at the view's bottom";
    EXPECT_FLOAT_EQ(world.Object("Content").LocalPosition().x, 0) << "not across";
}

TEST_F(ScrollViewTest, OnlyTheViewsRectangleShowsItsContent) {
    FrameSurface frame(1280, 720, world.Root());
    frame.Draw(world.engine());
    auto lit = [&frame](int x, int y) {
        const auto rgb = testing::PixelRgb(frame.surface(), x, y);
        return rgb[0] > 200 && rgb[1] > 200 && rgb[2] > 200;
    };
    EXPECT_TRUE(lit(260, 360)) << "BtShown, inside the view";
    EXPECT_FALSE(lit(900, 360)) << "BtHidden, right of the view";
    // BtHidden across the view's right edge, from x 560 to 640.
    world.Object("Content").SetLocalPosition({-500, 0, 0});
    frame.Draw(world.engine());
    EXPECT_TRUE(lit(590, 360)) << "the part of BtHidden inside";
    EXPECT_FALSE(lit(610, 360)) << "the part outside";
}

}  // namespace
}  // namespace deflect
