/*
 * Checks that a click which goes through reaches the listener shared by all buttons and raises the
 * button's own count, and that a disabled button does neither.
 */
#include <gtest/gtest.h>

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

// The click listener hears every click that goes through, and none of a disabled button.
TEST(Button, TellsTheClickListenerOfEachClickThatGoesThrough) {
    testing::TestWorld world;
    world.WriteScene("Buttons", Buttons());
    world.Start("Buttons");
    std::vector<std::string> heard;
    // The listener belongs to the class and not to one button, so setting it once covers both. It
    // holds a reference to the local list.
    Button::ClickListener() = [&heard](const Button& button) {
        heard.push_back(button.gameObject().Name());
    };
    world.Get<Button>("BtRetry").Click();
    world.Get<Button>("BtRetry").Click();
    world.Get<Button>("BtNext").Click();
    world.Get<Button>("BtNext").interactable = false;
    world.Get<Button>("BtNext").Click();
    // The listener would outlive this test and write to a list that is gone, so it is removed
    // before the list is destroyed.
    Button::ClickListener() = nullptr;
    EXPECT_EQ(heard, (std::vector<std::string>{"BtRetry", "BtRetry", "BtNext"}));
    EXPECT_EQ(world.Get<Button>("BtNext").clickCount, 1);
}

}  // namespace
}  // namespace deflect
