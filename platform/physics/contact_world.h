#pragma once
// Tells which colliders touch or overlap, one fixed step at a time, for a game that moves its
// bodies itself: nothing here moves or pushes anything. It knows nothing of scene objects;
// callers keep the ids it hands out.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/physics/contact_pairs.h"
#include "platform/physics/contact_types.h"

namespace deflect {

class ContactWorld {
public:
    ContactWorld();
    ~ContactWorld();
    ContactWorld(const ContactWorld&) = delete;
    ContactWorld& operator=(const ContactWorld&) = delete;

    // Only pairs with at least one moving collider are ever tested. Ids are never reused.
    ColliderId Add(const ShapeDesc& shape, const Pose& pose, bool isTrigger, bool moving);
    // Its pairs end with no event, as for an object that is gone. Unknown ids are ignored.
    void Remove(ColliderId id);
    // Cheap when the pose is unchanged; only a new scale rebuilds the shape.
    void SetPose(ColliderId id, const Pose& pose);
    // A disabled collider touches nothing, so its trigger pairs exit on the next step.
    void SetEnabled(ColliderId id, bool enabled);

    // Appends this step's events, ordered by a, then b. A trigger pair gets TriggerStay on
    // every step it overlaps, the entering step included (after its TriggerEnter).
    void Step(std::vector<ContactEvent>& out);

    // The first solid collider, of those accept takes, that the mover meets when its object
    // goes from `from` by `way`; the mover must be a circle. One it already overlaps counts
    // only if the way leads further in. Ties go to the lower id.
    std::optional<SweepHit> SweepCircle(ColliderId mover, Vec2 from, Vec2 way,
                                        const std::function<bool(ColliderId)>& accept) const;

    // The pairs as of the last step, sorted by key; a world snapshot reads and sets them back.
    const std::vector<ContactPair>& Pairs() const;
    void SetPairs(std::vector<ContactPair> pairs);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace deflect
