#include "platform/automation/dump_sections.h"

#include <array>
#include <map>

namespace deflect {
namespace {
constexpr std::array<std::string_view, 3> kListedByDefault = {"telemetry", "services", "panels"};

std::map<std::string, DumpSections::Section, std::less<>>& Sections() {
    static std::map<std::string, DumpSections::Section, std::less<>> sections;
    return sections;
}
}  // namespace

void DumpSections::Add(std::string name, Section section) {
    Sections()[std::move(name)] = std::move(section);
}

void DumpSections::Remove(std::string_view name) {
    if (auto found = Sections().find(name); found != Sections().end()) Sections().erase(found);
}

void DumpSections::Fill(Engine& engine, nlohmann::json& dump) {
    for (std::string_view name : kListedByDefault)
        dump[std::string(name)] = nlohmann::json::array();
    for (const auto& [name, section] : Sections()) dump[name] = section(engine);
}

}  // namespace deflect
