#pragma once
// Components declare their fields once, through VisitFields; the scene loader, the state dump and
// the debug overlay all walk the same declaration.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"

namespace deflect {

class GameObject;
class Component;

// A scene setting is authored in scene files; state is set by code and only shown.
enum class FieldRole { Setting, State };

// A reference to a scene object, written "@Name" or "@Parent/Child" in scene files.
struct ObjectRef {
    GameObject* object = nullptr;
    explicit operator bool() const { return object != nullptr; }
    GameObject* operator->() const { return object; }
    GameObject& operator*() const { return *object; }
};

// A reference to a component of a scene object: "@Name" names the object; the object's first
// component of the field's type is taken. The type's operations are reached through a table made
// where the reference is constructed, so a header may hold a ComponentRef to a class it only
// declares.
class ComponentRefBase {
public:
    std::string_view TypeName() const { return ops_->typeName; }
    // False when the object carries no component of the field's type.
    bool Bind(GameObject* object) { return ops_->bind(*this, object); }
    Component* Get() const { return ops_->get(*this); }

protected:
    struct Ops {
        std::string_view typeName;
        bool (*bind)(ComponentRefBase& self, GameObject* object);
        Component* (*get)(const ComponentRefBase& self);
    };
    explicit ComponentRefBase(const Ops& ops) : ops_(&ops) {}
    ~ComponentRefBase() = default;

private:
    const Ops* ops_;
};

template <class T>
class ComponentRef final : public ComponentRefBase {
public:
    ComponentRef() : ComponentRefBase(TypeOps()) {}
    explicit operator bool() const { return component != nullptr; }
    T* operator->() const { return component; }
    T& operator*() const { return *component; }
    T* component = nullptr;

private:
    static const Ops& TypeOps();
};

// A scene binding to a component's operation, written "@Object.Method"; the scene loader checks
// that the operation exists.
struct MethodRef {
    std::string text;             // as written, for the dump
    std::function<void()> call;  // empty when unset
    explicit operator bool() const { return static_cast<bool>(call); }
    void operator()() const {
        if (call) call();
    }
};

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void Field(std::string_view name, float& value, FieldRole role) = 0;
    virtual void Field(std::string_view name, int32_t& value, FieldRole role) = 0;
    virtual void Field(std::string_view name, bool& value, FieldRole role) = 0;
    virtual void Field(std::string_view name, std::string& value, FieldRole role) = 0;
    virtual void Field(std::string_view name, Vec3& value, FieldRole role) = 0;
    virtual void Field(std::string_view name, Color& value, FieldRole role) = 0;
    virtual void Field(std::string_view name, std::vector<Vec2>& value, FieldRole role) = 0;
    virtual void Field(std::string_view name, ObjectRef& value, FieldRole role) = 0;
    virtual void Field(std::string_view name, ComponentRefBase& value, FieldRole role) = 0;
    virtual void Field(std::string_view name, std::vector<ObjectRef>& value, FieldRole role) = 0;
    virtual void Field(std::string_view name, MethodRef& value, FieldRole role) = 0;

    template <class T>
    void Setting(std::string_view name, T& value) {
        Field(name, value, FieldRole::Setting);
    }
    template <class T>
    void State(std::string_view name, T& value) {
        Field(name, value, FieldRole::State);
    }
};

}  // namespace deflect
