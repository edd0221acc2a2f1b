#pragma once
// Behaviour components: the game's code, placed on scene objects and called by the engine in the
// frame order (creation, first frame, fixed steps with contact and trigger reports, frame,
// after-frame).

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/fields.h"
#include "platform/engine/sequence.h"

namespace deflect {

class Engine;
class GameObject;

// Names a component class for scene files, the registry and the dump.
#define DEFLECT_COMPONENT(Type)                                              \
public:                                                                      \
    static constexpr std::string_view kTypeName = #Type;                     \
    std::string_view TypeName() const override { return kTypeName; }

// The operations a component offers to scene bindings ("@Object.Method" on a button).
class MethodList {
public:
    void Add(std::string name, std::function<void()> call) {
        methods_.emplace_back(std::move(name), std::move(call));
    }
    const std::function<void()>* Find(std::string_view name) const {
        for (const auto& [method, call] : methods_)
            if (method == name) return &call;
        return nullptr;
    }

private:
    std::vector<std::pair<std::string, std::function<void()>>> methods_;
};

class Component {
public:
    virtual ~Component() = default;

    virtual std::string_view TypeName() const = 0;
    virtual void VisitFields(FieldVisitor&) {}
    virtual void DeclareMethods(MethodList&) {}

    virtual void OnCreate() {}
    virtual void OnFirstFrame() {}
    virtual void OnFixedStep() {}
    virtual void OnFrame() {}
    virtual void OnAfterFrame() {}
    // Solid contact began; called once per touch.
    virtual void OnContactBegin(GameObject& /*other*/) {}
    virtual void OnTriggerEnter(GameObject& /*other*/) {}
    // Once per fixed step while the two overlap.
    virtual void OnTriggerStay(GameObject& /*other*/) {}
    virtual void OnTriggerExit(GameObject& /*other*/) {}

    GameObject& gameObject() const { return *object_; }
    Engine& engine() const;
    // Starts a timed sequence hosted by this component's object; it runs to its first wait now.
    void StartSequence(Sequence sequence);

private:
    friend class GameObject;
    GameObject* object_ = nullptr;

public:
    bool created = false;  // OnCreate has run
    bool started = false;  // OnFirstFrame has run
};

}  // namespace deflect
