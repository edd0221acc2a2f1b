#pragma once
// Component types by name, for scene files. Each component's source file registers its type.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"

namespace deflect {

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    static bool Register(std::string_view typeName, Factory factory);
    // Null for an unknown type name.
    static std::unique_ptr<Component> Create(std::string_view typeName);
    static std::vector<std::string> TypeNames();
};

#define DEFLECT_REGISTER_COMPONENT(Type)                                                 \
    [[maybe_unused]] static const bool kRegistered##Type = ::deflect::ComponentRegistry:: \
        Register(Type::kTypeName, [] { return std::make_unique<Type>(); })

}  // namespace deflect
