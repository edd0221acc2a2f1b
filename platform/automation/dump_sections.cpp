/*
 * Gives the three default names empty arrays, then assigns each registered section's result,
 * replacing a default of the same name, so those three keys exist even when nobody registers.
 */
#include "platform/automation/dump_sections.h"

#include <array>
#include <string_view>

#include "platform/engine/engine.h"

namespace deflect {
namespace {
constexpr std::array<std::string_view, 3> kListedByDefault = {"telemetry", "services", "panels"};
}  // namespace

void FillDumpSections(Engine& engine, nlohmann::json& dump) {
    for (std::string_view name : kListedByDefault)
        dump[std::string(name)] = nlohmann::json::array();
    for (const auto& [name, section] : engine.run().dumpSections) dump[name] = section(engine);
}

}  // namespace deflect
