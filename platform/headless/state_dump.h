#pragma once
// The state dump: one JSON document of everything a test may check after a run: scene, time,
// stored settings, every object with its components' declared fields, the log, and the sections
// other parts of the platform add (telemetry posts, service calls, open panels).

#include <filesystem>

#include <nlohmann/json.hpp>

namespace deflect {

class Engine;

nlohmann::json StateDump(Engine& engine);
// Throws std::runtime_error when the file cannot be written.
void WriteStateDump(Engine& engine, const std::filesystem::path& file);

}  // namespace deflect
