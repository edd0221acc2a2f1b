/*
 * Keeps one process-wide table from component type name to factory, filled by registration and
 * read when a component is created by name.
 */
#include "platform/engine/component_registry.h"

#include <map>

namespace deflect {
namespace {
std::map<std::string, ComponentRegistry::Factory, std::less<>>& Factories() {
    // Built on first use, so it exists whichever caller comes first.
    static std::map<std::string, ComponentRegistry::Factory, std::less<>> factories;
    return factories;
}
}  // namespace

bool ComponentRegistry::Register(std::string_view typeName, Factory factory) {
    return Factories().emplace(std::string(typeName), std::move(factory)).second;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view typeName) {
    const auto found = Factories().find(typeName);
    return found == Factories().end() ? nullptr : found->second();
}

std::vector<std::string> ComponentRegistry::TypeNames() {
    std::vector<std::string> names;
    // The map is ordered, so names come out sorted.
    for (const auto& [name, factory] : Factories()) names.push_back(name);
    return names;
}

}  // namespace deflect
