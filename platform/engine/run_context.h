#pragma once
// What one run reaches beyond its scenes: the phone services the run put together and the state
// dump's sections beyond the engine's own. The engine owns it and hands it to its components as
// `engine().run()`; whoever makes the run's services sets them here and clears them before they
// end, so no service outlives its run and two runs side by side never reach each other's. A run
// without services (most unit tests) finds them null.

#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace deflect {

class AdsSdk;
class Engine;
class GameServices;
class ReviewService;
class TelemetryPoster;

struct RunContext {
    using DumpSection = std::function<nlohmann::json(Engine&)>;

    GameServices* gameServices = nullptr;
    AdsSdk* ads = nullptr;
    ReviewService* review = nullptr;
    TelemetryPoster* telemetry = nullptr;
    // Extra top-level sections of the state dump, by name, filled by the parts that own the facts
    // (telemetry, the emulated services, the UI panels).
    std::map<std::string, DumpSection, std::less<>> dumpSections;
};

}  // namespace deflect
