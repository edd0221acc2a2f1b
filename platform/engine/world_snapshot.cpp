/*
 * Copies a running scene's state into plain values and writes it back into the same live objects.
 * Two field visitors do the component part: one appends each declared value to a list for its
 * type, the other walks the same fields and takes the values out again. Restoring goes in order:
 * pending work is dropped, then objects, components, clocks, random state and input are set, and
 * the contacts come last. The snapshot holds raw pointers and owns no object, so it is usable only
 * while the scene's objects exist.
 */
#include "platform/engine/world_snapshot.h"

#include <stdexcept>

#include "platform/engine/engine.h"
#include "platform/engine/object.h"
#include "platform/physics/colliders.h"
#include "platform/ui/pointer_router.h"

namespace deflect {
namespace {

// Copies a component's values out in declaration order.
class ValueReader final : public FieldVisitor {
public:
    explicit ValueReader(WorldSnapshot::Values& values) : values_(values) {}
    void Field(std::string_view, float& value, FieldRole) override {
        values_.floats.push_back(value);
    }
    void Field(std::string_view, int32_t& value, FieldRole) override {
        values_.ints.push_back(value);
    }
    void Field(std::string_view, bool& value, FieldRole) override {
        values_.bools.push_back(value);
    }
    void Field(std::string_view, std::string& value, FieldRole) override {
        values_.texts.push_back(value);
    }
    void Field(std::string_view, Vec3& value, FieldRole) override {
        values_.vectors.push_back(value);
    }
    void Field(std::string_view, Color& value, FieldRole) override {
        values_.colors.push_back(value);
    }
    void Field(std::string_view, std::vector<Vec2>& value, FieldRole) override {
        values_.outlines.push_back(value);
    }
    // References are skipped here and in ValueWriter alike, so they take no slot in any list and
    // the two visitors stay in step.
    void Field(std::string_view, ObjectRef&, FieldRole) override {}
    void Field(std::string_view, ComponentRefBase&, FieldRole) override {}
    void Field(std::string_view, std::vector<ObjectRef>&, FieldRole) override {}
    void Field(std::string_view, MethodRef&, FieldRole) override {}

private:
    WorldSnapshot::Values& values_;
};

// Puts them back in the same order.
class ValueWriter final : public FieldVisitor {
public:
    explicit ValueWriter(const WorldSnapshot::Values& values) : values_(values) {}
    void Field(std::string_view, float& value, FieldRole) override {
        value = values_.floats[floats_++];
    }
    void Field(std::string_view, int32_t& value, FieldRole) override {
        value = values_.ints[ints_++];
    }
    void Field(std::string_view, bool& value, FieldRole) override {
        value = values_.bools[bools_++];
    }
    void Field(std::string_view, std::string& value, FieldRole) override {
        value = values_.texts[texts_++];
    }
    void Field(std::string_view, Vec3& value, FieldRole) override {
        value = values_.vectors[vectors_++];
    }
    void Field(std::string_view, Color& value, FieldRole) override {
        value = values_.colors[colors_++];
    }
    void Field(std::string_view, std::vector<Vec2>& value, FieldRole) override {
        value = values_.outlines[outlines_++];
    }
    void Field(std::string_view, ObjectRef&, FieldRole) override {}
    void Field(std::string_view, ComponentRefBase&, FieldRole) override {}
    void Field(std::string_view, std::vector<ObjectRef>&, FieldRole) override {}
    void Field(std::string_view, MethodRef&, FieldRole) override {}

private:
    const WorldSnapshot::Values& values_;
    // One cursor per type: fields declared float, int, float are read from floats[0], ints[0],
    // floats[1]. Indexing is unchecked, so VisitFields must visit the same fields in the same
    // order at capture and at restore.
    size_t floats_ = 0, ints_ = 0, bools_ = 0, texts_ = 0, vectors_ = 0, colors_ = 0, outlines_ = 0;
};

}  // namespace

// Without the activation calls: every component's own flags come back with the moment.
void WorldSnapshot::RefreshActiveQuietly(GameObject& object) {
    // The parent's flag must already be up to date, hence the walk from parent to child. Under an
    // inactive parent, a child whose own activeSelf_ is true still gets false, and so does
    // everything below it.
    object.activeInHierarchy_ = object.activeSelf_ && !object.destroyed_ &&
                                (!object.parent_ || object.parent_->activeInHierarchy_);
    for (GameObject* child : object.children_) RefreshActiveQuietly(*child);
}

std::optional<WorldSnapshot> WorldSnapshot::Capture(Engine& engine) {
    const Input& input = engine.input_;
    // The snapshot has no place for a sequence, a pending load, a press or queued input, so a
    // world with one of these is refused, not captured in part.
    if (!engine.sequences_.empty() || engine.pendingLoad_ || input.pointerDown_ ||
        !input.queue_.empty() || input.backQueued_)
        return std::nullopt;
    WorldSnapshot snapshot;
    snapshot.sceneName_ = engine.activeScene_.name;
    snapshot.objects_.reserve(engine.objects_.size());
    for (const auto& owned : engine.objects_) {
        GameObject& object = *owned;
        snapshot.objects_.push_back({&object, object.activeSelf_, object.destroyed_,
                                     object.localPosition_, object.localRotation_,
                                     object.localScale_});
        for (const auto& component : object.components_) {
            // This reference is used only until the next emplace_back, which may reallocate the
            // vector. The reader fills state.values in place.
            ComponentState& state = snapshot.components_.emplace_back(
                ComponentState{component.get(), component->created, component->started, {}});
            ValueReader reader(state.values);
            component->VisitFields(reader);
        }
    }
    snapshot.time_ = engine.time_;
    // Copies the generator's whole state, so every restore continues with the same draws.
    snapshot.random_ = engine.random_;
    snapshot.pointer_ = input.pointer_;
    snapshot.touching_ = engine.contacts_->Touching();
    return snapshot;
}

void WorldSnapshot::Restore(Engine& engine) const {
    if (engine.activeScene_.name != sceneName_ || engine.objects_.size() != objects_.size())
        throw std::logic_error("a world snapshot restored into another scene");
    // Whatever started since (a panel's wait, a transition, a load) ends with the moment.
    engine.sequences_.clear();
    engine.pendingLoad_.reset();
    engine.createDue_ = false;
    engine.firstFrameDue_ = false;
    RestoreObjects(engine);
    RestoreComponents();
    engine.time_ = time_;
    engine.random_ = random_;
    engine.input_.pointer_ = pointer_;
    // Capture refuses a pressed pointer and waiting input, so the moment returned to has the
    // pointer up and an empty queue.
    engine.input_.pointerDown_ = false;
    engine.input_.backHeld_ = false;
    engine.input_.backQueued_ = false;
    engine.input_.away_ = false;
    engine.input_.awayQueued_ = false;
    engine.input_.queue_.clear();
    engine.pointer_->Reset();
    // Comes after RestoreObjects, whose Register and Forget calls also change the contact system;
    // the captured pairs must be the last word.
    engine.contacts_->SetTouching(touching_);
}

void WorldSnapshot::RestoreObjects(Engine& engine) const {
    for (size_t i = 0; i < objects_.size(); ++i) {
        const ObjectState& state = objects_[i];
        GameObject& object = *state.object;
        // Objects are matched by position in the list and by address, so an equal count alone is
        // not enough.
        if (engine.objects_[i].get() != &object)
            throw std::logic_error("a world snapshot restored into another scene");
        if (object.destroyed_ && !state.destroyed) {
            // Destroying took its colliders out of the contacts; they come back as new ones.
            for (const auto& component : object.components_)
                if (auto* collider = dynamic_cast<Collider*>(component.get())) {
                    // Cleared before registering, so the collider does not bring its former id
                    // along.
                    collider->id = kNoCollider;
                    engine.contacts_->Register(*collider);
                }
        } else if (!object.destroyed_ && state.destroyed) {
            // Reached when going forward again: with snapshot A taken before an object was
            // destroyed and B after, restoring A and then B finds it alive and must take it out of
            // the contacts once more.
            engine.contacts_->Forget(object);
        }
        object.activeSelf_ = state.activeSelf;
        object.destroyed_ = state.destroyed;
        // The setters run only for values that differ, so an object that has not moved since the
        // capture gets no transform call.
        if (object.localPosition_ != state.localPosition)
            object.SetLocalPosition(state.localPosition);
        if (object.localRotation_ != state.localRotation)
            object.SetLocalRotation(state.localRotation);
        if (object.localScale_ != state.localScale) object.SetLocalScale(state.localScale);
    }
    // A second pass, because activeInHierarchy_ depends on the parents' flags and these are final
    // only once every object is restored. Starting at the roots reaches each child through its
    // parent.
    for (const ObjectState& state : objects_)
        if (!state.object->parent_) RefreshActiveQuietly(*state.object);
}

void WorldSnapshot::RestoreComponents() const {
    for (const ComponentState& state : components_) {
        // The flags are put back directly, so a component first started after the capture counts
        // as not started again.
        state.component->created = state.created;
        state.component->started = state.started;
        ValueWriter writer(state.values);
        state.component->VisitFields(writer);
    }
}

}  // namespace deflect
