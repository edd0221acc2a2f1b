#pragma once
// What the command line asks of a game run.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/culture/local_clock.h"

namespace deflect {

struct RunOptions {
    bool headless = false;
    std::string sceneName;                // empty: the game's first scene
    std::string watchLevel;               // play this level's shipped solution
    std::filesystem::path sceneFile;      // a scene file outside the data root
    std::filesystem::path dataDir;        // stored settings, key file, emulated cloud
    std::optional<std::string> platform;  // overrides the configuration's platform
    std::filesystem::path configFile;     // empty: the built-in defaults
    std::string server;                   // overrides the configuration's game services
    std::filesystem::path scriptFile;
    std::optional<double> seconds;
    std::optional<uint64_t> seed;
    std::optional<LocalClock::LocalTime> clock;
    std::filesystem::path dumpFile;
    std::filesystem::path traceFile;
    std::filesystem::path screenshotFile;
};

}  // namespace deflect
