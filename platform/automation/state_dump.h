#pragma once
// The state dump: one JSON document of everything a test may check after a run: scene, time,
// stored settings, every object with its components' declared fields, the log, and the sections
// other parts of the platform add (telemetry posts, service calls, open panels).

#include <filesystem>

#include <nlohmann/json.hpp>

namespace deflect {

class Engine;
class GameObject;

nlohmann::json StateDump(Engine& engine);
// One object as the dump lists it: name, path, transform, and every component's fields.
nlohmann::json ObjectState(const GameObject& object);
// Throws std::runtime_error when the file cannot be written.
void WriteStateDump(Engine& engine, const std::filesystem::path& file);

}  // namespace deflect
