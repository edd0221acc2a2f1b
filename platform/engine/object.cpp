/*
 * Keeps the object tree consistent: activity is pushed down to the children and cached, while
 * world transforms are computed on demand by walking up the parents. World setters convert to
 * local values and go through the local setters, which raise the version counter. Changes of
 * effective activity and added components are reported to the engine.
 */
#include "platform/engine/object.h"

#include <algorithm>

#include "platform/engine/engine.h"

namespace deflect {
namespace {
Vec3 Unscale(Vec3 v, Vec3 s) {
    // A zero scale has no inverse; that axis gives 0 rather than infinity or NaN, which would
    // spread to every child's position.
    auto safe = [](float value, float by) { return by == 0 ? 0.0f : value / by; };
    return {safe(v.x, s.x), safe(v.y, s.y), safe(v.z, s.z)};
}
}  // namespace

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)) {}

std::string GameObject::Path() const {
    return parent_ ? parent_->Path() + "/" + name_ : name_;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive();
}

// Kept up to date on every change, since the engine asks for it for every component and phase.
void GameObject::RefreshActive() {
    const bool active = activeSelf_ && !destroyed_ && (!parent_ || parent_->activeInHierarchy_);
    // Children depend on this flag alone, so the walk may stop here: switching on an object under
    // an inactive parent reports nothing.
    if (active == activeInHierarchy_) return;
    activeInHierarchy_ = active;
    if (active)
        engine_->OnObjectActivated(*this);
    else
        engine_->OnObjectDeactivated(*this);
    for (GameObject* child : children_) child->RefreshActive();
}

void GameObject::SetParent(GameObject* parent) {
    // The local values are left as they are, so the object moves in the world when the new
    // parent's pose differs from the old one's.
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    TouchTransform();
    RefreshActive();
}

GameObject* GameObject::FindChild(std::string_view name) const {
    for (GameObject* child : children_)
        if (child->name_ == name && !child->destroyed_) return child;
    return nullptr;
}

Vec3 GameObject::Position() const {
    if (!parent_) return localPosition_;
    // Scale, then turn, then shift: under a parent at (10, 0) with scale 2 and rotation 90, local
    // (1, 0) becomes (2, 0), then (0, 2), then world (10, 2). SetPosition undoes the steps in
    // reverse order.
    return parent_->Position() +
           Rotated(ScaledBy(localPosition_, parent_->LossyScale()), parent_->Rotation());
}

float GameObject::Rotation() const {
    return parent_ ? parent_->Rotation() + localRotation_ : localRotation_;
}

Vec3 GameObject::LossyScale() const {
    return parent_ ? ScaledBy(parent_->LossyScale(), localScale_) : localScale_;
}

void GameObject::SetPosition(Vec3 world) {
    if (!parent_) return SetLocalPosition(world);
    SetLocalPosition(Unscale(Rotated(world - parent_->Position(), -parent_->Rotation()),
                             parent_->LossyScale()));
}

void GameObject::SetRotation(float worldDegrees) {
    SetLocalRotation(parent_ ? worldDegrees - parent_->Rotation() : worldDegrees);
}

void GameObject::SetPositionAndRotation(Vec3 world, float worldDegrees) {
    SetPosition(world);
    SetRotation(worldDegrees);
}

void GameObject::SetLocalPosition(Vec3 local) {
    localPosition_ = local;
    TouchTransform();
}

void GameObject::SetLocalRotation(float degrees) {
    localRotation_ = degrees;
    TouchTransform();
}

void GameObject::SetLocalScale(Vec3 scale) {
    localScale_ = scale;
    TouchTransform();
}

void GameObject::TouchTransform() { ++transformVersion_; }

uint64_t GameObject::TransformVersion() const {
    // Versions only rise, so the sum over the ancestry rises whenever any of them changes.
    return parent_ ? transformVersion_ + parent_->TransformVersion() : transformVersion_;
}

Component* GameObject::GetComponent(std::string_view typeName) const {
    for (const auto& component : components_)
        if (component->TypeName() == typeName) return component.get();
    return nullptr;
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
    // The owner is set before the engine is told, since OnComponentAdded receives only the
    // component.
    component->object_ = this;
    components_.push_back(std::move(component));
    engine_->OnComponentAdded(*components_.back());
    return *components_.back();
}

}  // namespace deflect
