#pragma once
// The state dump's top-level sections beyond the engine's own, filled by the parts that own the
// facts (telemetry, the emulated services, the UI panels), each added to the engine's run context
// by the part that fills it. A section nobody fills is an empty list.

#include <nlohmann/json.hpp>

namespace deflect {

class Engine;

// Writes every section of the engine's run into the dump, the empty defaults first.
void FillDumpSections(Engine& engine, nlohmann::json& dump);

}  // namespace deflect
