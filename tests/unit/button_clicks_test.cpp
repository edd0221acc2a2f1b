/*
 * Checks that ButtonClicks reports the clicks made since it was last asked, over all buttons of
 * the scene, and starts again from none when a scene is loaded.
 */
#include <gtest/gtest.h>

#include "platform/sdl/button_clicks.h"
#include "platform/ui/button.h"
#include "tests/support/test_world.h"

namespace deflect {
namespace {
using nlohmann::json;

json Buttons() {
    json objects = json::array();
    for (const char* name : {"BtRetry", "BtNext"})
        objects.push_back({{"name", name},
                           {"position", {640, 360}},
                           {"components", {{{"type", "UiRect"}}, {{"type", "Button"}}}}});
    return {{"objects", objects}};
}

TEST(ButtonClicks, CountsTheClicksSinceTheLastLookAndNoneForANewScene) {
    testing::TestWorld world;
    world.WriteScene("Buttons", Buttons());
    world.Start("Buttons");
    ButtonClicks clicks;
    EXPECT_EQ(clicks.Count(world.engine()), 0);
    world.Get<Button>("BtRetry").Click();
    world.Get<Button>("BtRetry").Click();
    world.Get<Button>("BtNext").Click();
    world.Get<Button>("BtNext").interactable = false;
    world.Get<Button>("BtNext").Click();
    // Two clicks on BtRetry and one on BtNext make 3; the click after interactable was cleared
    // does not count.
    EXPECT_EQ(clicks.Count(world.engine()), 3);
    EXPECT_EQ(clicks.Count(world.engine()), 0);

    // The same scene is loaded again, so its buttons are new and must not yield a difference from
    // the old counts.
    world.Start("Buttons");
    EXPECT_EQ(clicks.Count(world.engine()), 0);
}

}  // namespace
}  // namespace deflect
