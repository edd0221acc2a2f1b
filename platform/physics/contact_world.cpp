/*
 * Holds placed shapes and finds which of them touch. Colliders that do not move sit in a Box2D
 * tree, while movers are kept in a list and tested against the tree and against each other. Each
 * step gathers the touching pairs, sorts them and compares them with the previous step's to
 * produce events. A circle sweep uses the same tree and list but leaves the pairs alone. Changes
 * to pose, scale or enabled state go through SyncProxy, so the tree holds only active colliders.
 */
#include "platform/physics/contact_world.h"

#include <box2d/box2d.h>

#include <cstdint>

#include "platform/physics/circle_sweep.h"
#include "platform/physics/collider_shape.h"
#include "platform/physics/contact_pairs.h"
#include "platform/physics/shape_overlap.h"

namespace deflect {
namespace {

// Solids this close count as touching: a ball the game has just placed against a wall must
// report the hit even when rounding leaves it a hair away.
constexpr float kTouchTolerance = b2_linearSlop;

// The id itself is stored in the pointer's bits; the result is not an address and must never be
// dereferenced.
void* ToUserData(ColliderId id) {
    return reinterpret_cast<void*>(static_cast<uintptr_t>(id));
}
ColliderId FromUserData(void* data) {
    return static_cast<ColliderId>(reinterpret_cast<uintptr_t>(data));
}

struct ColliderState {
    ShapeDesc desc;
    Pose pose;
    ColliderShape shape;
    b2Transform xf;
    b2AABB aabb;
    int32 proxy = b2_nullNode;  // movers stay out of the tree: they would re-fit it every step
    bool trigger = false;
    bool moving = false;
    bool enabled = true;
    bool alive = true;

    // A collider scaled to nothing counts as inactive, just like a disabled one. Callers check
    // this before using the shape or its bounds, since Place leaves the old bounds in an empty
    // shape's state.
    bool Active() const { return enabled && !shape.Empty(); }
};

// Refreshes the transform and bounds for c.pose; the rotation only when the angle changed.
void Place(ColliderState& c, bool rotated) {
    c.xf.p.Set(c.pose.position.x, c.pose.position.y);
    if (rotated) c.xf.q.Set(c.pose.angleDegrees / kDegreesPerRadian);
    if (!c.shape.Empty()) c.shape.Get().ComputeAABB(&c.aabb, c.xf, 0);
}

b2AABB Reach(const ColliderState& c) {
    const b2Vec2 margin(kTouchTolerance, kTouchTolerance);
    return {c.aabb.lowerBound - margin, c.aabb.upperBound + margin};
}

// Only solid pairs get the tolerance; a trigger is tested with no slack.
bool Touching(const ColliderState& a, const ColliderState& b, bool trigger) {
    const float slack = trigger ? 0 : kTouchTolerance;
    return ShapesTouch(a.shape.Get(), a.xf, b.shape.Get(), b.xf, slack);
}

}  // namespace

// An id is an index into colliders plus one, and slots are never erased, so an id is not reused
// and a stale one finds a dead slot instead of another collider.
struct ContactWorld::Impl {
    std::vector<ColliderState> colliders;  // at id - 1
    std::vector<ColliderId> moving;        // ascending, as ids only grow
    b2DynamicTree tree;                    // the colliders that do not move
    std::vector<ContactPair> pairs;        // as of the last step
    std::vector<ContactPair> found;        // this step's, kept to reuse its storage

    ColliderState* Find(ColliderId id);
    void SyncProxy(ColliderState& c, ColliderId id, b2Vec2 displacement);
    void CollectPairs(size_t movingIndex);
    void Consider(ColliderId selfId, const ColliderState& self, const b2AABB& reach,
                  ColliderId otherId);

    struct PairQuery {
        Impl* world;
        ColliderId selfId;
        const ColliderState* self;
        b2AABB reach;
        // Returning true tells the tree to go on, so every candidate is looked at.
        bool QueryCallback(int32 proxy) {
            world->Consider(selfId, *self, reach, FromUserData(world->tree.GetUserData(proxy)));
            return true;
        }
    };
};

ColliderState* ContactWorld::Impl::Find(ColliderId id) {
    if (id == kNoCollider || id > colliders.size()) return nullptr;
    ColliderState& c = colliders[id - 1];
    return c.alive ? &c : nullptr;
}

// Brings the tree in line with the collider's state: an inactive one loses its proxy, a newly
// active one gets one, and the rest are moved. The displacement lets Box2D stretch the stored
// bounds in the direction of travel, so small further moves need no re-insertion.
void ContactWorld::Impl::SyncProxy(ColliderState& c, ColliderId id, b2Vec2 displacement) {
    if (c.moving) return;
    if (!c.Active()) {
        if (c.proxy != b2_nullNode) tree.DestroyProxy(c.proxy);
        c.proxy = b2_nullNode;
    } else if (c.proxy == b2_nullNode) {
        c.proxy = tree.CreateProxy(c.aabb, ToUserData(id));
    } else {
        tree.MoveProxy(c.proxy, c.aabb, displacement);
    }
}

// Pairs of one mover with every collider that does not move, and with the movers after it:
// two movers are paired once, the lower id first.
void ContactWorld::Impl::CollectPairs(size_t movingIndex) {
    const ColliderId id = moving[movingIndex];
    const ColliderState& self = colliders[id - 1];
    if (!self.Active()) return;
    PairQuery query{this, id, &self, Reach(self)};
    tree.Query(&query, query.reach);
    for (size_t i = movingIndex + 1; i < moving.size(); ++i) {
        Consider(id, self, query.reach, moving[i]);
    }
}

void ContactWorld::Impl::Consider(ColliderId selfId, const ColliderState& self, const b2AABB& reach,
                                  ColliderId otherId) {
    const ColliderState& other = colliders[otherId - 1];
    // The tree holds fat bounds; the tight ones spare most of the exact tests.
    if (!other.Active() || !b2TestOverlap(reach, other.aabb)) return;
    // One trigger is enough to make the whole pair a trigger pair, even when the other collider is
    // solid.
    const bool trigger = self.trigger || other.trigger;
    if (Touching(self, other, trigger)) found.push_back({selfId, otherId, trigger});
}

ContactWorld::ContactWorld() : impl_(std::make_unique<Impl>()) {}
ContactWorld::~ContactWorld() = default;

ColliderId ContactWorld::Add(const ShapeDesc& shape, const Pose& pose, bool isTrigger,
                             bool moving) {
    ColliderState& c = impl_->colliders.emplace_back();
    // Taken after the slot is added, so the first collider gets id 1 and 0 stays free for
    // kNoCollider.
    const auto id = static_cast<ColliderId>(impl_->colliders.size());
    c.desc = shape;
    c.pose = pose;
    c.trigger = isTrigger;
    c.moving = moving;
    c.shape.Build(c.desc, pose.scale);
    Place(c, true);
    impl_->SyncProxy(c, id, b2Vec2_zero);
    if (moving) impl_->moving.push_back(id);
    return id;
}

void ContactWorld::Remove(ColliderId id) {
    ColliderState* c = impl_->Find(id);
    if (!c) return;
    // Disabling first makes SyncProxy take the proxy out of the tree. The slot then stays behind
    // as dead, and dropping the pairs here means the next step reports no exit for them.
    c->enabled = false;
    impl_->SyncProxy(*c, id, b2Vec2_zero);
    c->alive = false;
    c->desc = {};
    std::erase(impl_->moving, id);
    std::erase_if(impl_->pairs, [id](const ContactPair& p) { return p.a == id || p.b == id; });
}

void ContactWorld::SetPose(ColliderId id, const Pose& pose) {
    ColliderState* c = impl_->Find(id);
    if (!c || c->pose == pose) return;
    const b2Vec2 displacement(pose.position.x - c->pose.position.x,
                              pose.position.y - c->pose.position.y);
    // Scale is baked into the shape, so only a new scale rebuilds it. Scaling to zero empties the
    // shape and SyncProxy drops its proxy; a later usable scale brings both back.
    const bool rescaled = !(pose.scale == c->pose.scale);
    const bool rotated = pose.angleDegrees != c->pose.angleDegrees;
    c->pose = pose;
    if (rescaled) c->shape.Build(c->desc, pose.scale);
    Place(*c, rotated);
    impl_->SyncProxy(*c, id, displacement);
}

void ContactWorld::SetEnabled(ColliderId id, bool enabled) {
    ColliderState* c = impl_->Find(id);
    if (!c || c->enabled == enabled) return;
    // Recorded pairs are kept, so a trigger overlap ended by disabling is still reported as an
    // exit at the next step.
    c->enabled = enabled;
    impl_->SyncProxy(*c, id, b2Vec2_zero);
}

void ContactWorld::Step(std::vector<ContactEvent>& out) {
    Impl& w = *impl_;
    w.found.clear();
    for (size_t i = 0; i < w.moving.size(); ++i) w.CollectPairs(i);
    // The comparison needs both sets in key order; pairs was sorted when it was found or set.
    SortPairs(w.found);
    AppendPairChanges(w.pairs, w.found, out);
    // Swapping keeps both vectors' storage; the old pairs left in found are cleared at the start
    // of the next step.
    w.pairs.swap(w.found);
}

namespace {
// Gathers the solids whose bounds the swept circle's bounds reach, and keeps the first meeting.
struct SweepQuery {
    const std::vector<ColliderState>& colliders;
    const b2DynamicTree& tree;
    const std::function<bool(ColliderId)>& accept;
    ColliderId self;
    b2Vec2 centre;
    float radius;
    b2Vec2 way;
    b2AABB bounds;
    std::optional<SweepHit> first;

    bool QueryCallback(int32 proxy) {
        Consider(FromUserData(tree.GetUserData(proxy)));
        return true;
    }
    void Consider(ColliderId id) {
        const ColliderState& other = colliders[id - 1];
        if (id == self || other.trigger || !other.Active() || !b2TestOverlap(bounds, other.aabb))
            return;
        // Asked after the cheap tests but before the exact sweep, so accept also sees colliders
        // that the path turns out to miss.
        if (!accept(id)) return;
        const auto meeting = SweepCircle(centre, radius, way, other.shape.Get(), other.xf);
        if (!meeting) return;
        // Equal fractions go to the lower id, so the result does not depend on the order in which
        // the tree visits its proxies.
        const bool earlier = !first || meeting->fraction < first->fraction ||
                             (meeting->fraction == first->fraction && id < first->id);
        if (earlier)
            first = SweepHit{id, meeting->fraction, {meeting->normal.x, meeting->normal.y}};
    }
};
}  // namespace

std::optional<SweepHit> ContactWorld::SweepCircle(
    ColliderId moverId, Vec2 from, Vec2 way, const std::function<bool(ColliderId)>& accept) const {
    const ColliderState* mover = impl_->Find(moverId);
    if (!mover || !mover->Active() || mover->shape.Get().GetType() != b2Shape::e_circle)
        return std::nullopt;
    const auto& circle = static_cast<const b2CircleShape&>(mover->shape.Get());
    // The sweep starts at the given position, not the stored one, but keeps the stored rotation so
    // that an offset circle is placed correctly. A local centre of (0.5, 0) turned by 90 degrees,
    // with from at (2, 3), starts at (2, 3.5).
    b2Transform xf = mover->xf;
    xf.p.Set(from.x, from.y);
    const b2Vec2 centre = b2Mul(xf, circle.m_p), path(way.x, way.y);
    const b2Vec2 reach(circle.m_radius + kTouchTolerance, circle.m_radius + kTouchTolerance);
    // The box covers the whole path: from (0, 0) along (3, -1) with radius 0.5 it spans (-0.5,
    // -1.5) to (3.5, 0.5), plus the tolerance on each side.
    const b2AABB bounds{b2Min(centre, centre + path) - reach, b2Max(centre, centre + path) + reach};
    SweepQuery query{impl_->colliders, impl_->tree, accept, moverId,     centre,
                     circle.m_radius,  path,        bounds, std::nullopt};
    impl_->tree.Query(&query, bounds);
    // Movers are not in the tree, so each is offered by hand; Consider skips the sweeping collider
    // itself.
    for (const ColliderId other : impl_->moving) query.Consider(other);
    return query.first;
}

const std::vector<ContactPair>& ContactWorld::Pairs() const {
    return impl_->pairs;
}

void ContactWorld::SetPairs(std::vector<ContactPair> pairs) {
    // Callers may pass pairs in any order, but the next step compares them as a sorted set.
    SortPairs(pairs);
    impl_->pairs = std::move(pairs);
}

}  // namespace deflect
