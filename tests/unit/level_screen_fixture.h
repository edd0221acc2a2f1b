#pragma once
// The level screen as the level scenes build it, from the game's own prefabs, for the tests of
// the level screen controller.

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "app/run_services.h"
#include "game/ball/player.h"
#include "game/level_screen/ui_manager.h"
#include "game/rules/time_limit.h"
#include "platform/engine/data_root.h"
#include "platform/services/telemetry_poster.h"
#include "tests/support/test_world.h"

namespace deflect {
using nlohmann::json;

// The level screen as the level scenes build it, from the game's own prefabs.
class LevelScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto prefabs = FindDataRoot(RunningExecutable()) / "scenes" / "prefabs";
        for (const char* name :
             {"PanelClear", "PanelDeath", "PanelButton", "LoadingCircle", "TextTimeLeft",
              "UIManager", "BtPause", "PanelPause", "PanelSkip", "PanelHowToPlay"})
            world.WritePrefab(name,
                              json::parse(std::ifstream(prefabs / (std::string(name) + ".json"))));
    }

    void Start(const std::string& scene, int32_t stages = 30) {
        StartWith(scene, json::object(), json::array(), stages);
    }
    // With more settings of the controller and more objects on top.
    void StartWith(const std::string& scene, json uiSettings, const json& extraObjects,
                   int32_t stages = 30) {
        uiSettings["type"] = "UIManager";
        json objects = {
            {{"name", "Player"},
             {"components",
              {{{"type", "Sprite"}}, {{"type", "Player"}, {"theNumberOfStages", stages}}}}},
            {{"prefab", "TextTimeLeft"}},
            {{"prefab", "UIManager"}, {"components", json::array({uiSettings})}},
            {{"prefab", "BtPause"}},
            {{"prefab", "PanelPause"}},
            {{"prefab", "PanelDeath"}},
            {{"prefab", "PanelSkip"}},
            {{"prefab", "PanelClear"}}};
        for (const json& object : extraObjects) objects.push_back(object);
        world.WriteScene(scene, {{"objects", objects}});
        world.Start(scene);
    }
    // The ball reached the clear item with this much time left.
    void Clear(float timeLeft) {
        world.Get<TimeLimit>("TextTimeLeft").timelimit = timeLeft;
        ui().WhenLevelClear();
    }

    UIManager& ui() { return world.Get<UIManager>("UiManagerScriptReference"); }
    bool Shown(const char* panel) { return world.Object(panel).ActiveSelf(); }
    Text& grade() { return world.Get<Text>("TextGradeReference"); }
    bool Enabled(const char* button) { return world.Get<Button>(button).interactable; }
    int Sounds() { return world.Get<SoundSource>("SoundWhenReachSABC").playCount; }
    // Runs frames until the clear panel's buttons work; how many it took.
    int FramesUntilButtons(int limit = 2000) {
        int frames = 0;
        while (!Enabled("BtRetryOfPanelClear") && frames < limit) {
            world.RunFrames(1);
            ++frames;
        }
        return frames;
    }

    testing::TestWorld world;
    RunServices& services = world.services();
};

}  // namespace deflect
