/*
 * Mirrors collider components into a ContactWorld that knows them only by id, and turns its
 * answers back into objects through byId_. A step syncs every entry, lets the world compare
 * touching pairs with the step before, then calls the handlers on both sides. Sweeps sync in the
 * same way first, so they see current poses between steps. Entries are registered at once but get
 * an id only at their first sync.
 */
#include "platform/physics/contact_system.h"

#include <algorithm>

#include "platform/engine/object.h"
#include "platform/log/trace.h"
#include "platform/physics/colliders.h"

namespace deflect {
namespace {
Pose PoseOf(const GameObject& object) {
    const Vec3 position = object.Position();
    const Vec3 scale = object.LossyScale();
    return {{position.x, position.y}, object.Rotation(), {scale.x, scale.y}};
}

// Read once, when the collider joins; a MovingBody added after that does not turn it into a mover.
bool IsMoving(const GameObject& object) {
    return object.GetComponent<MovingBody>() != nullptr;
}
}  // namespace

void ContactSystem::Register(Collider& collider) {
    entries_.push_back({&collider});
}

// Colliders join the world at the first step after they were added, once their object has all
// its components (a MovingBody may come after the collider).
void ContactSystem::Join(Entry& entry) {
    Collider& collider = *entry.collider;
    const GameObject& object = collider.gameObject();
    // The outline, trigger flag and mobility are copied into the world here only. Later syncs pass
    // on just the pose and the enabled state.
    collider.id =
        world_.Add(collider.Shape(), PoseOf(object), collider.isTrigger, IsMoving(object));
    entry.transformVersion = object.TransformVersion();
    byId_[collider.id] = &collider;
}

void ContactSystem::Forget(const GameObject& object) {
    // An object may own several colliders, so every entry is checked. One that never joined has no
    // id and nothing to undo in the world. Erasing the id from byId_ also makes Deliver skip
    // events already collected in the current step that still name it.
    std::erase_if(entries_, [&](const Entry& entry) {
        if (&entry.collider->gameObject() != &object) return false;
        if (entry.collider->id != kNoCollider) {
            world_.Remove(entry.collider->id);
            byId_.erase(entry.collider->id);
        }
        return true;
    });
}

void ContactSystem::Sync(Entry& entry) {
    if (entry.collider->id == kNoCollider) Join(entry);
    const GameObject& object = entry.collider->gameObject();
    // A new entry and a new world collider both start enabled, so an object that is inactive when
    // it joins is switched off here, before any test sees it.
    const bool enabled = object.ActiveInHierarchy();
    if (enabled != entry.enabled) {
        world_.SetEnabled(entry.collider->id, enabled);
        entry.enabled = enabled;
    }
    // The version check spares reading and comparing the pose of an object that has not moved
    // since the last sync.
    const uint64_t version = object.TransformVersion();
    if (version != entry.transformVersion) {
        world_.SetPose(entry.collider->id, PoseOf(object));
        entry.transformVersion = version;
    }
}

void ContactSystem::Step() {
    for (Entry& entry : entries_) Sync(entry);
    // The world appends to the vector it is given, so last step's events must go first.
    events_.clear();
    world_.Step(events_);
    for (const ContactEvent& event : events_) Deliver(event);
}

std::optional<ContactSystem::Meeting> ContactSystem::SweepCircle(
    const Collider& mover, Vec2 from, Vec2 way,
    const std::function<bool(const GameObject&)>& accept) {
    // Besides refreshing poses, this gives a mover that has not joined yet its id, which is read
    // just below.
    for (Entry& entry : entries_) Sync(entry);
    const auto hit = world_.SweepCircle(mover.id, from, way, [&](ColliderId id) {
        const auto found = byId_.find(id);
        return found != byId_.end() && accept(found->second->gameObject());
    });
    if (!hit) return std::nullopt;
    return Meeting{&byId_.at(hit->id)->gameObject(), hit->fraction, hit->normal};
}

void ContactSystem::Deliver(const ContactEvent& event) {
    const auto a = byId_.find(event.a), b = byId_.find(event.b);
    if (a == byId_.end() || b == byId_.end()) return;
    GameObject& first = a->second->gameObject();
    GameObject& second = b->second->gameObject();
    auto call = [&](GameObject& self, GameObject& other) {
        // A handler may deactivate or destroy either object; later calls then skip it.
        for (size_t i = 0; i < self.Components().size(); ++i) {
            if (!self.ActiveInHierarchy()) return;
            Component& component = *self.Components()[i];
            switch (event.type) {
                case ContactEventType::ContactBegin:
                    component.OnContactBegin(other);
                    break;
                case ContactEventType::TriggerEnter:
                    component.OnTriggerEnter(other);
                    break;
                case ContactEventType::TriggerStay:
                    component.OnTriggerStay(other);
                    break;
                case ContactEventType::TriggerExit:
                    component.OnTriggerExit(other);
                    break;
            }
        }
    };
    // Stays would repeat every step, so they are not traced. The Enabled check avoids building
    // paths and JSON that no sink would receive.
    if (event.type != ContactEventType::TriggerStay && Trace::Enabled()) {
        // Indexed by the enum's value: the blank is the place of TriggerStay, which the condition
        // above keeps out, so reordering the enum means reordering this list.
        static constexpr const char* kNames[] = {"contact", "trigger-enter", "", "trigger-exit"};
        Trace::Emit(kNames[static_cast<int>(event.type)],
                    {{"a", first.Path()}, {"b", second.Path()}});
    }
    call(first, second);
    call(second, first);
}

std::vector<ContactSystem::TouchingPair> ContactSystem::Touching() const {
    std::vector<TouchingPair> touching;
    for (const ContactPair& pair : world_.Pairs()) {
        const auto a = byId_.find(pair.a), b = byId_.find(pair.b);
        if (a != byId_.end() && b != byId_.end())
            touching.push_back({a->second, b->second, pair.trigger});
    }
    return touching;
}

// A collider that has not joined the world yet touched nothing at that moment either.
void ContactSystem::SetTouching(const std::vector<TouchingPair>& touching) {
    // A restored trigger pair that still overlaps gives a stay at the next step, not a second
    // enter, and one that has parted gives an exit. A restored solid pair that still touches gives
    // no new contact.
    std::vector<ContactPair> pairs;
    for (const TouchingPair& pair : touching) {
        if (pair.a->id == kNoCollider || pair.b->id == kNoCollider) continue;
        pairs.push_back({pair.a->id, pair.b->id, pair.trigger});
    }
    world_.SetPairs(std::move(pairs));
}

}  // namespace deflect
