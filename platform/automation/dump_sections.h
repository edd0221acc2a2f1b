#pragma once
// Extra top-level sections of the state dump, filled by the parts that own the facts (telemetry,
// the emulated services, the UI panels). A section nobody fills is an empty list.

#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace deflect {

class Engine;

class DumpSections {
public:
    using Section = std::function<nlohmann::json(Engine&)>;

    // Replaces any section of the same name.
    static void Add(std::string name, Section section);
    static void Remove(std::string_view name);
    // Writes every section into the dump, the empty defaults first.
    static void Fill(Engine& engine, nlohmann::json& dump);
};

}  // namespace deflect
