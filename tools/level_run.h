#pragma once
// One headless run of a scene inside the tool's own process, started the way
// `deflect --headless --scene NAME` starts it: a fresh data folder holding only the stored
// difficulty, the real settings store and emulated services, the first scene and then the named
// one, 60 frames per virtual second. The solver, the checker and the human model drive it frame by
// frame.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/automation/script.h"

namespace deflect {

class Engine;
class Player;
class RunServices;
class ScriptRunner;
class SqliteSettingsStore;
class TimeLimit;

class LevelRun {
public:
    // dataRoot: the folder holding scenes/ and assets/; the game's own when empty.
    LevelRun(std::string sceneName, int32_t difficulty, uint64_t seed = 1,
             const std::filesystem::path& dataRoot = {});
    ~LevelRun();
    LevelRun(const LevelRun&) = delete;
    LevelRun& operator=(const LevelRun&) = delete;

    // The script's lines from here on are carried out as their frames come; a later call
    // replaces it.
    void Follow(Script script);
    // Runs the next frame; false once the game asked to quit.
    bool Step();
    // The frame that Step runs next, counted from 1 as the headless binary counts them.
    long NextFrame() const;

    Engine& engine() { return *engine_; }
    // The level's ball and countdown; null before the level scene has loaded.
    Player* ball();
    TimeLimit* countdown();

    const std::string& sceneName() const { return sceneName_; }

private:
    std::string sceneName_;
    std::filesystem::path dataDir_;
    // In the order they are made; they end in reverse.
    std::unique_ptr<SqliteSettingsStore> settings_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<RunServices> services_;
    std::unique_ptr<ScriptRunner> script_;
    Player* ball_ = nullptr;
    TimeLimit* countdown_ = nullptr;
};

}  // namespace deflect
