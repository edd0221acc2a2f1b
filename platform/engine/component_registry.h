#pragma once
// Component types by name, for scene files. Every type is registered by one call, the game's
// RegisterComponents, made where a run builds its engine, before the first scene loads.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"  // ComponentRef's type operations, for the components made here

namespace deflect {

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    // False, and the first kept, when the name is taken.
    static bool Register(std::string_view typeName, Factory factory);
    template <class Type>
    static bool Register() {
        return Register(Type::kTypeName, [] { return std::make_unique<Type>(); });
    }
    // Null for an unknown type name.
    static std::unique_ptr<Component> Create(std::string_view typeName);
    static std::vector<std::string> TypeNames();
};

}  // namespace deflect
