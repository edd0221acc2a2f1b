/*
 * Checks that the state dump names the panels now showing in scene order, a parent ahead of its
 * children, first through the whole dump and then through ActivePanels directly.
 */
#include "platform/automation/panels_section.h"

#include <gtest/gtest.h>

#include "platform/automation/state_dump.h"
#include "tests/support/test_world.h"

namespace deflect {
namespace {
using nlohmann::json;

// The Panel component is what gets an object listed; NotAPanel below has only a UiRect and is left
// out.
json PanelObject(const char* name, bool active, json children = json::array()) {
    return {{"name", name},
            {"active", active},
            {"components", {{{"type", "UiRect"}}, {{"type", "Panel"}}}},
            {"children", children}};
}

TEST(PanelsSection, ListsActivePanelsInSceneOrder) {
    testing::TestWorld world;
    world.WriteScene(
        "Panels",
        {{"objects",
          {PanelObject("PanelPause", true),
           PanelObject("PanelDeath", false, json::array({PanelObject("Inner", true)})),
           {{"name", "NotAPanel"}, {"components", {{{"type", "UiRect"}}}}},
           PanelObject("PanelClear", true, json::array({PanelObject("Nested", true)}))}}});
    world.Start("Panels");
    // Inner is active itself but sits under the inactive PanelDeath, so it does not count as
    // showing.
    EXPECT_EQ(StateDump(world.engine())["panels"],
              json::array({"PanelPause", "PanelClear", "Nested"}));

    // Switching PanelDeath on brings Inner along, and both take their scene place ahead of
    // PanelClear although they were shown later.
    world.Object("PanelDeath").SetActive(true);
    world.Object("PanelPause").SetActive(false);
    EXPECT_EQ(ActivePanels(world.engine()),
              json::array({"PanelDeath", "Inner", "PanelClear", "Nested"}));
}

}  // namespace
}  // namespace deflect
