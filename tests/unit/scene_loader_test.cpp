/*
 * Feeds scene text to the engine and checks both ways loading can go. Faulty scenes are written to
 * disk one at a time, and each must end in a SceneError whose single-line message gives the file
 * and the place of the fault. The good scene combines a prefab with overrides and object
 * references, then compares the live objects and component fields with what the two JSON sources
 * together describe.
 */
#include <fstream>

#include <ostream>

#include <gtest/gtest.h>

#include "game/ball/player.h"
#include "platform/engine/scene_loader.h"
#include "platform/physics/colliders.h"
#include "tests/support/test_world.h"

namespace deflect {
namespace {
using nlohmann::json;

// One faulty scene file, with a short description that serves both as the printed parameter and in
// failure messages.
struct BadScene {
    const char* what;
    std::string text;
    std::vector<std::string> mentions;  // each must appear in the one-line message
    // GoogleTest finds this by argument-dependent lookup and prints the description in place of
    // the whole scene text.
    friend void PrintTo(const BadScene& c, std::ostream* out) { *out << c.what; }
};

class BadSceneTest : public ::testing::TestWithParam<BadScene> {};

TEST_P(BadSceneTest, FailsWithOneLineNamingWhereAndWhat) {
    const BadScene& c = GetParam();
    testing::TestWorld world;
    const auto file = world.Root() / "scenes" / "Bad.json";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the engine reads the file.
    std::ofstream(file) << c.text;
    try {
        world.engine().LoadSceneFile(file);
        // Kept inside the try, so that an error counts whether the load call raises it or the
        // first frame does.
        world.RunFrames(1);
        FAIL() << c.what << ": loaded";
    } catch (const SceneError& error) {
        const std::string message = error.what();
        // Several cases spread their JSON over two lines, so this also fails if a message quotes
        // that source text unaltered.
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        EXPECT_NE(message.find(file.string()), std::string::npos) << message;
        for (const std::string& mention : c.mentions)
            EXPECT_NE(message.find(mention), std::string::npos) << c.what << ": " << message;
    }
}

// The mentions follow the path down to the fault: object, component, field, then the reason. For
// example, "gravity": "strong" must be reported with 'Ball', 'Player', 'gravity' and the expected
// "number". The "@Ball" case differs from "@Nowhere" in that its object exists but has no
// SoundSource.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSceneTest,
    ::testing::Values(
        BadScene{"broken JSON", R"({"objects": [ {"name": "A", })", {"JSON"}},
        BadScene{"a number too large",
                 R"({"objects": [ {"name": "A", "x": 8e888888888} ]})",
                 {"JSON", "number overflow"}},
        BadScene{"unknown component",
                 R"({"objects": [{"name": "Ball", "components": [{"type": "Rocket"}]}]})",
                 {"object 'Ball'", "component 'Rocket'", "unknown component"}},
        BadScene{"field of the wrong type",
                 R"({"objects": [{"name": "Ball", "components":
                    [{"type": "Player", "gravity": "strong"}]}]})",
                 {"object 'Ball'", "component 'Player'", "field 'gravity'", "number"}},
        BadScene{"whole number expected",
                 R"({"objects": [{"name": "Ball", "components":
                    [{"type": "Player", "theNumberOfStages": 2.5}]}]})",
                 {"field 'theNumberOfStages'", "whole number"}},
        BadScene{"reference to a missing object",
                 R"({"objects": [{"name": "Ball", "components":
                    [{"type": "Player", "platePerp": "@Nowhere"}]}]})",
                 {"object 'Ball'", "component 'Player'", "field 'platePerp'", "'Nowhere'"}},
        BadScene{"reference to an object without the component",
                 R"({"objects": [{"name": "Ball", "components":
                    [{"type": "Player", "audioWoodenHit": "@Ball"}]}]})",
                 {"field 'audioWoodenHit'", "SoundSource"}},
        BadScene{"unknown field",
                 R"({"objects": [{"name": "Ball", "components":
                    [{"type": "Player", "gravty": 1}]}]})",
                 {"field 'gravty'", "no such field"}},
        BadScene{"state set by a scene",
                 R"({"objects": [{"name": "Ball", "components":
                    [{"type": "Player", "timesOfBounced": 3}]}]})",
                 {"field 'timesOfBounced'"}},
        BadScene{"object without a name", R"({"objects": [{"tag": "Players"}]})", {"name"}},
        BadScene{
            "missing prefab", R"({"objects": [{"prefab": "Ghost", "name": "G"}]})", {"Ghost.json"}},
        BadScene{"no objects list", R"({"things": []})", {"objects"}}));

TEST(SceneLoader, ExpandsPrefabsWithOverridesAndBindsPaths) {
    testing::TestWorld world;
    // The prefab sets a size but no isTrigger, while the scene below does the reverse for the same
    // component type, so the result shows whether the two are merged or one replaces the other.
    world.WritePrefab("Plate", {{"name", "Plate"},
                                {"tag", "PlatePerp"},
                                {"position", {1000, 1000}},
                                {"components", {{{"type", "BoxCollider"}, {"size", {0.6, 0.08}}}}},
                                {"children", {{{"name", "Glow"}}}}});
    world.WriteScene(
        "S", {{"objects",
               {{{"prefab", "Plate"},
                 {"name", "PlatePerp"},
                 {"components", {{{"type", "BoxCollider"}, {"isTrigger", true}}}}},
                {{"name", "Player"},
                 {"components",
                  {{{"type", "Player"}, {"platePerp", "@PlatePerp"}, {"debugCrossLine",
                                                                       "@PlatePerp/Glow"}}}}}}}});
    world.Start("S");
    GameObject& plate = world.Object("PlatePerp");
    EXPECT_EQ(plate.Tag(), "PlatePerp");
    // The JSON gives two numbers, so z has to come out as 0.
    EXPECT_EQ(plate.Position(), (Vec3{1000, 1000, 0}));
    const auto* box = plate.GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger);
    // The size survives from the prefab although the scene lists its own BoxCollider entry.
    EXPECT_FLOAT_EQ(box->size.x, 0.6f);
    const Player& player = world.Get<Player>("Player");
    // Compared by address: the reference must lead to the very object in the scene, not to an
    // equal copy.
    EXPECT_EQ(player.platePerp.object, &plate);
    EXPECT_EQ(player.debugCrossLine.object, &world.Object("PlatePerp/Glow"));
}

}  // namespace
}  // namespace deflect
