/*
 * Lays a grid of square cells over the scene, marks where the ball's centre may go, and spreads
 * path lengths outward from each target. The constructor does the heavy work in a fixed order:
 * targets, grid bounds, obstacles, then one field per target. Later queries only find the point's
 * cell and read the field made for that target. The scene is not read again, so whatever moves or
 * vanishes afterwards leaves the map as it was.
 */
#include "tools/solver/level_map.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <queue>

#include "game/ball/block_durations.h"
#include "game/mechanisms/item_add_three_seconds.h"
#include "game/mechanisms/item_clear.h"
#include "game/mechanisms/rotating_wheel.h"
#include "platform/engine/engine.h"
#include "platform/physics/colliders.h"

namespace deflect {
namespace {
// Far from every level: the parking place and the survival pool's waiting room.
constexpr float kFarAway = 500;
// World units of open ground kept round the outermost things, ten cells wide, so that a path can
// pass outside them.
constexpr float kMargin = 1;
// Crossing a switching light or a wheel's reach costs this many open cells.
constexpr float kCostlyFactor = 4;

Vec2 Turn(Vec2 v, float degrees) {
    const float r = degrees / kDegreesPerRadian, c = std::cos(r), s = std::sin(r);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// A collider's outline in the world: a convex polygon, or a circle when it has one point.
struct Outline {
    // Neighbours in the list are joined by edges, and the last to the first, so their order
    // matters.
    std::vector<Vec2> points;
    float radius = 0;
};

// Scale comes first, then rotation, then position, so an offset is stretched along the object's
// own axes. A circle under uneven scale stays a circle and takes the larger factor: radius 0.5 at
// scale (2, 1) becomes 1.
Outline WorldOutline(const Collider& collider) {
    const GameObject& object = collider.gameObject();
    const Vec3 scale = object.LossyScale();
    const auto place = [&](Vec2 local) {
        return object.Position().xy() +
               Turn({local.x * scale.x, local.y * scale.y}, object.Rotation());
    };
    const ShapeDesc shape = collider.Shape();
    switch (shape.kind) {
        case ShapeKind::Circle:
            return {{place(shape.offset)},
                    shape.radius * std::max(std::abs(scale.x), std::abs(scale.y))};
        case ShapeKind::Box: {
            const Vec2 h = shape.size * 0.5f, o = shape.offset;
            return {{place({o.x - h.x, o.y - h.y}), place({o.x + h.x, o.y - h.y}),
                     place({o.x + h.x, o.y + h.y}), place({o.x - h.x, o.y + h.y})}};
        }
        case ShapeKind::Polygon: {
            Outline outline;
            for (Vec2 point : shape.points) outline.points.push_back(place(point));
            return outline;
        }
    }
    return {};
}

// Projects p onto the line and clamps to the ends: for a = (0, 0), b = (2, 0), p = (3, 0), t is
// 1.5, cut to 1, and the distance is 1. When a and b coincide t is 0, which avoids a division by
// zero.
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a, ap = p - a;
    const float length2 = ab.x * ab.x + ab.y * ab.y;
    const float t = length2 > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / length2, 0.0f, 1.0f) : 0;
    const Vec2 closest = a + ab * t;
    return std::hypot(p.x - closest.x, p.y - closest.y);
}

// 0 inside.
float DistanceTo(const Outline& outline, Vec2 p) {
    if (outline.points.size() == 1)
        return std::max(0.0f, std::hypot(p.x - outline.points[0].x, p.y - outline.points[0].y) -
                                  outline.radius);
    float nearest = 1e9f;
    // A point inside a convex outline lies on the same side of every edge. Counting both signs
    // lets the corners run either way round, as they may after a mirroring scale.
    int positive = 0, negative = 0;
    const size_t n = outline.points.size();
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = outline.points[i], b = outline.points[(i + 1) % n];
        nearest = std::min(nearest, SegmentDistance(p, a, b));
        const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        (cross >= 0 ? positive : negative)++;
    }
    return positive == 0 || negative == 0 ? 0 : nearest;
}

struct Box2 {
    // Starts inside out, so that the first Add sets both corners.
    Vec2 low{1e9f, 1e9f}, high{-1e9f, -1e9f};
    void Add(Vec2 p, float r = 0) {
        low = {std::min(low.x, p.x - r), std::min(low.y, p.y - r)};
        high = {std::max(high.x, p.x + r), std::max(high.y, p.y + r)};
    }
};

// Leaving parked objects out keeps the grid small: a single one 500 units off would stretch it by
// thousands of cells.
bool Near(const GameObject& object) {
    const Vec3 p = object.Position();
    return std::abs(p.x) < kFarAway && std::abs(p.y) < kFarAway;
}

const RotatingWheel* WheelAbove(const GameObject& object) {
    for (const GameObject* at = &object; at; at = at->Parent())
        if (const auto* wheel = at->GetComponent<RotatingWheel>()) return wheel;
    return nullptr;
}

std::vector<const Collider*> SceneColliders(Engine& engine) {
    std::vector<const Collider*> colliders;
    for (GameObject* object : engine.Objects()) {
        if (!object->ActiveInHierarchy() || !Near(*object)) continue;
        for (const auto& component : object->Components())
            if (const auto* collider = dynamic_cast<const Collider*>(component.get()))
                colliders.push_back(collider);
    }
    return colliders;
}
}  // namespace

LevelMap::LevelMap(Engine& engine, float ballRadius) {
    for (GameObject* object : engine.Objects()) {
        if (!object->ActiveInHierarchy() || !Near(*object)) continue;
        if (object->GetComponent<ItemAddThreeSeconds>()) {
            items_.push_back(object);
            itemPlaces_.push_back(object->Position().xy());
        }
        if (object->GetComponent<ItemClear>()) goal_ = object;
    }
    // Bound needs the targets just gathered and MarkObstacles needs the grid; the fields come last
    // because they read the marked cells.
    Bound(engine);
    MarkObstacles(engine, ballRadius);
    for (Vec2 place : itemPlaces_) itemFields_.push_back(FieldFrom(place));
    if (goal_) goalField_ = FieldFrom(goal_->Position().xy());
}

void LevelMap::Bound(Engine& engine) {
    Box2 box;
    for (const Collider* collider : SceneColliders(engine)) {
        const Outline outline = WorldOutline(*collider);
        for (Vec2 point : outline.points) box.Add(point, outline.radius);
    }
    for (Vec2 place : itemPlaces_) box.Add(place);
    if (goal_) box.Add(goal_->Position().xy());
    if (GameObject* ball = engine.Find("Player")) box.Add(ball->Position().xy());
    origin_ = box.low - Vec2{kMargin, kMargin};
    // A span of 10 units gives (10 + 2) / 0.1 = 120 columns, and the one added keeps a point on
    // the far edge inside.
    columns_ = static_cast<long>(std::ceil((box.high.x - box.low.x + 2 * kMargin) / kCell)) + 1;
    rows_ = static_cast<long>(std::ceil((box.high.y - box.low.y + 2 * kMargin) / kCell)) + 1;
    cells_.assign(static_cast<size_t>(columns_ * rows_), Cell::Open);
}

void LevelMap::MarkObstacles(Engine& engine, float ballRadius) {
    const auto mark = [&](const Outline& outline, float reach, Cell kind) {
        Box2 box;
        for (Vec2 point : outline.points) box.Add(point, outline.radius + reach + kCell);
        const long x0 = std::max(0L, static_cast<long>((box.low.x - origin_.x) / kCell));
        const long y0 = std::max(0L, static_cast<long>((box.low.y - origin_.y) / kCell));
        const long x1 = std::min(columns_ - 1, static_cast<long>((box.high.x - origin_.x) / kCell));
        const long y1 = std::min(rows_ - 1, static_cast<long>((box.high.y - origin_.y) / kCell));
        for (long y = y0; y <= y1; ++y)
            for (long x = x0; x <= x1; ++x) {
                Cell& cell = cells_[static_cast<size_t>(y * columns_ + x)];
                // Blocked outranks Costly whichever collider comes first, so a light lying over a
                // wall does not reopen it.
                if (cell == Cell::Blocked || cell == kind) continue;
                // The ball's centre is what travels: with a radius of 0.15, a cell centre 0.12
                // from a wall is closed and one 0.2 away is open.
                if (DistanceTo(outline, CellCentre(y * columns_ + x)) < reach) cell = kind;
            }
    };
    // What a wheel carries sweeps a disc as it turns.
    std::vector<std::pair<const RotatingWheel*, Outline>> wheelReach;
    for (const Collider* collider : SceneColliders(engine)) {
        const GameObject& object = collider->gameObject();
        const Outline outline = WorldOutline(*collider);
        if (const RotatingWheel* wheel = WheelAbove(object)) {
            // The point farthest from the hub sets the disc: a tip 2 units out makes cells within
            // 2.15 costly for a ball of radius 0.15. Needles on a wheel are marked this way too,
            // not as Blocked, since they do not stay in one place.
            const Vec2 centre = wheel->gameObject().Position().xy();
            float radius = 0;
            for (Vec2 point : outline.points)
                radius = std::max(
                    radius, std::hypot(point.x - centre.x, point.y - centre.y) + outline.radius);
            mark({{centre}, radius}, ballRadius, Cell::Costly);
            continue;
        }
        const bool deadly = object.CompareTag("NeedleDestroyingBall");
        // Walls are solids that rebound the ball; the drag plates are the player's own.
        const bool wall = !collider->isTrigger && object.CompareTag("PlatePerp") &&
                          !object.GetComponent<BlockDurations>();
        if (deadly || wall)
            mark(outline, ballRadius, Cell::Blocked);
        else if (object.CompareTag("TrafficArea"))
            mark(outline, ballRadius, Cell::Costly);
    }
}

long LevelMap::CellAt(Vec2 point) const {
    // A plain cast would round -0.5 to 0 and take a point just left of the grid for one in column
    // 0.
    const long x = static_cast<long>(std::floor((point.x - origin_.x) / kCell));
    const long y = static_cast<long>(std::floor((point.y - origin_.y) / kCell));
    if (x < 0 || y < 0 || x >= columns_ || y >= rows_) return -1;
    return y * columns_ + x;
}

Vec2 LevelMap::CellCentre(long cell) const {
    return {origin_.x + (static_cast<float>(cell % columns_) + 0.5f) * kCell,
            origin_.y + (static_cast<float>(cell / columns_) + 0.5f) * kCell};
}

// Dijkstra's search, run from the target so that one field serves every starting point. The
// target's own cell is not checked, so an item lying close to a needle still gets a field. A
// target outside the grid leaves every cell unreachable.
std::vector<float> LevelMap::FieldFrom(Vec2 target) const {
    std::vector<float> field(cells_.size(), kUnreachable);
    const long start = CellAt(target);
    if (start < 0) return field;
    using Entry = std::pair<float, long>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    field[static_cast<size_t>(start)] = 0;
    open.push({0, start});
    constexpr float kDiagonal = 1.41421356f;
    while (!open.empty()) {
        const auto [distance, cell] = open.top();
        open.pop();
        // A cell is pushed again whenever its distance improves; the older, longer entries are
        // dropped here.
        if (distance > field[static_cast<size_t>(cell)]) continue;
        const long cx = cell % columns_, cy = cell / columns_;
        for (long dy = -1; dy <= 1; ++dy)
            for (long dx = -1; dx <= 1; ++dx) {
                const long x = cx + dx, y = cy + dy;
                if ((dx == 0 && dy == 0) || x < 0 || y < 0 || x >= columns_ || y >= rows_) continue;
                const long next = y * columns_ + x;
                const Cell kind = cells_[static_cast<size_t>(next)];
                if (kind == Cell::Blocked) continue;
                // A straight step costs 0.1, a diagonal about 0.141, and a straight one into a
                // costly cell 0.4.
                const float step = (dx != 0 && dy != 0 ? kDiagonal : 1.0f) * kCell *
                                   (kind == Cell::Costly ? kCostlyFactor : 1.0f);
                if (distance + step < field[static_cast<size_t>(next)]) {
                    field[static_cast<size_t>(next)] = distance + step;
                    open.push({distance + step, next});
                }
            }
    }
    return field;
}

float LevelMap::Distance(const std::vector<float>& field, Vec2 from) const {
    const long cell = CellAt(from);
    if (cell < 0) return kUnreachable;
    if (field[static_cast<size_t>(cell)] < kUnreachable) return field[static_cast<size_t>(cell)];
    // A ball against a wall stands in a cell the paths keep clear of; its neighbours count.
    float nearest = kUnreachable;
    // Looks at up to five by five cells, cut off at the grid's edge, and adds 0.2 for getting
    // there: a best neighbour at 3.0 gives 3.2. With none reachable the starting value stands, so
    // callers can still compare against kUnreachable.
    const long cx = cell % columns_, cy = cell / columns_;
    for (long y = std::max(0L, cy - 2); y <= std::min(rows_ - 1, cy + 2); ++y)
        for (long x = std::max(0L, cx - 2); x <= std::min(columns_ - 1, cx + 2); ++x)
            nearest = std::min(nearest, field[static_cast<size_t>(y * columns_ + x)] + 2 * kCell);
    return nearest;
}

}  // namespace deflect
