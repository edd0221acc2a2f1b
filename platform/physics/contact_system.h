#pragma once
// Joins the scene's collider components to the contact world: keeps poses and enabled states in
// step with their objects, and delivers each fixed step's reports to both objects' components.

#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/physics/contact_world.h"

namespace deflect {

class Collider;
class GameObject;

class ContactSystem {
public:
    void Register(Collider& collider);
    // The object is gone: its colliders leave silently.
    void Forget(const GameObject& object);
    // After the fixed-step calls: sync, test, and call the contact and trigger handlers.
    void Step();

    // Where a circle collider, its object moving from `from` by `way`, first meets a solid
    // whose object accept takes; everything moved since the last step is where it now stands.
    struct Meeting {
        GameObject* object;
        float fraction;  // of the way
        Vec2 normal;     // out of the solid towards the circle's centre
    };
    std::optional<Meeting> SweepCircle(const Collider& mover, Vec2 from, Vec2 way,
                                       const std::function<bool(const GameObject&)>& accept);

    // The pairs touching as of the last step, for a world snapshot; setting them back makes the
    // next step tell only what changed since that moment.
    struct TouchingPair {
        Collider* a;
        Collider* b;
        bool trigger;
    };
    std::vector<TouchingPair> Touching() const;
    void SetTouching(const std::vector<TouchingPair>& pairs);

private:
    struct Entry {
        Collider* collider;
        uint64_t transformVersion = 0;
        bool enabled = true;
    };
    void Join(Entry& entry);
    void Sync(Entry& entry);
    void Deliver(const ContactEvent& event);

    ContactWorld world_;
    std::vector<Entry> entries_;
    std::unordered_map<ColliderId, Collider*> byId_;
    std::vector<ContactEvent> events_;
};

}  // namespace deflect
