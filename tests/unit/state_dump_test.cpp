/*
 * Builds small worlds, dumps them to JSON and compares the result with JSON written by hand.
 * Together the tests cover the objects with their component fields, the settings, the facts of the
 * run with its log, and sections added by name. Each dump is taken after the changes it should
 * show, and the fixture gives every test a world of its own.
 */
#include "platform/automation/state_dump.h"

#include <gtest/gtest.h>

#include "platform/automation/dump_sections.h"
#include "platform/log/log.h"
#include "tests/support/test_world.h"

namespace deflect {
namespace {
using nlohmann::json;

// Carries one field of each kind the test covers, with the defaults repeated in the expected JSON.
// A new kind of field needs a member, a line in VisitFields and an entry there.
class EveryField final : public Component {
    DEFLECT_COMPONENT(EveryField)
public:
    float speed = 0.1f;
    int32_t count = 3;
    bool on = true;
    std::string label = "Go";
    Vec3 offset{1, 2.5f, -3};
    Color tint{1, 0.5f, 0, 0.25f};
    std::vector<Vec2> path{{0, 0}, {1.5f, -2}};
    ObjectRef target;
    ObjectRef none;
    ComponentRef<EveryField> peer;
    std::vector<ObjectRef> targets;

    // Fields declared through Setting and through State end up side by side in the dump's
    // "fields".
    void VisitFields(FieldVisitor& visitor) override {
        visitor.Setting("speed", speed);
        visitor.Setting("count", count);
        visitor.Setting("on", on);
        visitor.Setting("label", label);
        visitor.Setting("offset", offset);
        visitor.Setting("tint", tint);
        visitor.Setting("path", path);
        visitor.Setting("target", target);
        visitor.Setting("none", none);
        visitor.State("peer", peer);
        visitor.State("targets", targets);
    }
};

class StateDumpTest : public ::testing::Test {
protected:
    testing::TestWorld world;
};

TEST_F(StateDumpTest, ObjectsListEveryDeclaredField) {
    Engine& engine = world.engine();
    GameObject& parent = engine.CreateObject("Panel");
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalRotation(90);
    GameObject& child = engine.CreateObject("Child", &parent);
    child.SetLocalPosition({1, 0, 0});
    child.SetLocalScale({2, 2, 1});
    child.SetTag("Player");
    // Inactive objects must still be listed, so the child is switched off before the dump.
    child.SetActive(false);
    auto& fields = static_cast<EveryField&>(child.AddComponent(std::make_unique<EveryField>()));
    fields.target.object = &parent;
    fields.peer.Bind(&child);
    // The empty reference must appear as null in its place in the list, not be dropped.
    fields.targets = {{&parent}, {nullptr}};

    const json objects = StateDump(engine)["objects"];
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0]["name"], "Panel");
    const json& dumped = objects[1];
    EXPECT_EQ(dumped["name"], "Child");
    EXPECT_EQ(dumped["path"], "Panel/Child");
    EXPECT_EQ(dumped["active"], false);
    EXPECT_EQ(dumped["tag"], "Player");
    // The dump holds world positions: the parent's turn of 90 degrees takes the child's (1, 0) to
    // (0, 1), and adding the parent's (10, 0) gives (10, 1). The rotation of 90 below comes from
    // the parent alone.
    EXPECT_NEAR(dumped["position"][0].get<double>(), 10, 1e-5);
    EXPECT_NEAR(dumped["position"][1].get<double>(), 1, 1e-5);
    EXPECT_EQ(dumped["rotation"], 90.0);
    EXPECT_EQ(dumped["scale"], json::parse("[2.0, 2.0, 1.0]"));
    // JSON numbers are compared exactly, so the float 0.1f has to be dumped as 0.1 and not as its
    // longer double value, 0.10000000149.
    const json expected = json::parse(R"({
        "type": "EveryField",
        "fields": {
            "speed": 0.1, "count": 3, "on": true, "label": "Go",
            "offset": [1.0, 2.5, -3.0], "tint": [1.0, 0.5, 0.0, 0.25],
            "path": [[0.0, 0.0], [1.5, -2.0]],
            "target": "@Panel", "none": null, "peer": "@Panel/Child",
            "targets": ["@Panel", null]
        }})");
    EXPECT_EQ(dumped["components"], json::array({expected}));
}

TEST_F(StateDumpTest, SettingsListEachKindOfEachKey) {
    world.settings().SetInt("Difficulty", 2);
    world.settings().SetFloat("Volume", 0.7f);
    world.settings().SetBool("Muted", true);
    world.settings().SetString("Name", "Ann");
    // The same key as the integer above: both kinds are kept side by side, and neither replaces
    // the other.
    world.settings().SetString("Difficulty", "hard");
    const json expected = json::parse(R"({
        "Difficulty": {"int": 2, "string": "hard"},
        "Volume": {"float": 0.7},
        "Muted": {"bool": true},
        "Name": {"string": "Ann"}})");
    EXPECT_EQ(StateDump(world.engine())["settings"], expected);
}

TEST_F(StateDumpTest, RunFactsAndLog) {
    world.RunFrames(90);
    // Set after the frames have run, so it shows in the dump without having slowed them; 90 frames
    // at 60 a second are 1.5 seconds of real time.
    world.engine().time().timeScale = 0.5f;
    Log::Write("hello");
    const json dump = StateDump(world.engine());
    EXPECT_EQ(dump["frame"], 90);
    EXPECT_EQ(dump["realTime"], 1.5);
    EXPECT_EQ(dump["timeScale"], 0.5);
    EXPECT_EQ(dump["log"], json::array({"hello"}));
}

TEST_F(StateDumpTest, ListsAreAlwaysThereAndSectionsFillThem) {
    json dump = StateDump(world.engine());
    for (const char* name : {"telemetry", "services", "panels"})
        EXPECT_TRUE(dump[name].is_array()) << name;
    // A reference, so the entry added here lands in the run's own table, where the next dump finds
    // it.
    auto& sections = world.engine().run().dumpSections;
    sections["testSection"] = [](Engine&) { return json::array({"PanelPause"}); };
    EXPECT_EQ(StateDump(world.engine())["testSection"], json::array({"PanelPause"}));
    // Each dump is built anew from the table, so the key disappears along with its entry.
    sections.erase("testSection");
    EXPECT_FALSE(StateDump(world.engine()).contains("testSection"));
}

}  // namespace
}  // namespace deflect
