#pragma once
// Scene objects: a name, a tag, an active flag, a parent, a transform (position, rotation about
// the screen axis in degrees, local scale) and components.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/step_pose.h"

namespace deflect {

class Engine;

class GameObject {
public:
    GameObject(Engine& engine, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    // "Parent/Child": how references and the dump name an object.
    std::string Path() const;

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool Destroyed() const { return destroyed_; }

    GameObject* Parent() const { return parent_; }
    const std::vector<GameObject*>& Children() const { return children_; }
    void SetParent(GameObject* parent);
    GameObject* FindChild(std::string_view name) const;

    // World-space transform; the local values are relative to the parent.
    Vec3 Position() const;
    float Rotation() const;
    Vec3 LossyScale() const;
    void SetPosition(Vec3 world);
    void SetRotation(float worldDegrees);
    void SetPositionAndRotation(Vec3 world, float worldDegrees);
    Vec3 LocalPosition() const { return localPosition_; }
    float LocalRotation() const { return localRotation_; }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalPosition(Vec3 local);
    void SetLocalRotation(float degrees);
    void SetLocalScale(Vec3 scale);
    // Rises whenever this object's or an ancestor's transform changes; colliders re-sync on it.
    uint64_t TransformVersion() const;
    // Rises whenever this object's own local transform changes.
    uint64_t LocalTransformVersion() const { return transformVersion_; }
    // Its local pose and own transform versions around the last fixed step, for drawing
    // between steps.
    const StepPose& LastStep() const { return lastStep_; }

    template <class T>
    T* GetComponent() const {
        for (const auto& component : components_)
            if (auto* typed = dynamic_cast<T*>(component.get())) return typed;
        return nullptr;
    }
    Component* GetComponent(std::string_view typeName) const;
    Component& AddComponent(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    Engine& engine() const { return *engine_; }
    // Kept across scene loads: lives until the game ends.
    bool KeptAcrossLoads() const { return kept_; }

private:
    friend class Engine;
    friend class WorldSnapshot;
    void RefreshActive();
    void TouchTransform();

    Engine* engine_;
    bool kept_ = false;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    Vec3 localPosition_;
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
    uint64_t transformVersion_ = 1;
    StepPose lastStep_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
const ComponentRefBase::Ops& ComponentRef<T>::TypeOps() {
    static const Ops ops{
        T::kTypeName,
        [](ComponentRefBase& self, GameObject* object) {
            T*& component = static_cast<ComponentRef&>(self).component;
            component = object ? object->GetComponent<T>() : nullptr;
            return component != nullptr;
        },
        [](const ComponentRefBase& self) -> Component* {
            return static_cast<const ComponentRef&>(self).component;
        },
    };
    return ops;
}

}  // namespace deflect
