#include "platform/physics/circle_sweep.h"

#include <cmath>

namespace deflect {
namespace {

b2Vec2 Unit(b2Vec2 v, b2Vec2 otherwise) {
    const float length = v.Length();
    return length > b2_epsilon ? (1 / length) * v : otherwise;
}

// Already within reach of the shape: it meets the circle at once only if the path goes further
// in.
std::optional<CircleMeeting> MeetingInside(b2Vec2 path, b2Vec2 normal) {
    if (b2Dot(path, normal) < 0) return CircleMeeting{0, normal};
    return std::nullopt;
}

// The first share of the path at which the centre comes within reach of point, for a centre that
// starts farther away.
std::optional<float> ReachPoint(b2Vec2 centre, b2Vec2 path, b2Vec2 point, float reach) {
    const b2Vec2 from = centre - point;
    const float a = b2Dot(path, path), b = b2Dot(from, path);
    const float c = b2Dot(from, from) - reach * reach;
    if (a <= 0 || b >= 0) return std::nullopt;
    const float discriminant = b * b - a * c;
    if (discriminant < 0) return std::nullopt;
    const float t = (-b - std::sqrt(discriminant)) / a;
    if (t < 0 || t > 1) return std::nullopt;
    return t;
}

std::optional<CircleMeeting> SweepCircleCircle(b2Vec2 centre, float radius, b2Vec2 path,
                                               const b2CircleShape& circle, const b2Transform& xf) {
    const b2Vec2 other = b2Mul(xf, circle.m_p);
    const float reach = radius + circle.m_radius;
    if (b2DistanceSquared(centre, other) < reach * reach)
        return MeetingInside(path, Unit(centre - other, -path));
    const auto t = ReachPoint(centre, path, other, reach);
    if (!t) return std::nullopt;
    return CircleMeeting{*t, Unit(centre + *t * path - other, -path)};
}

struct PlacedPolygon {
    b2Vec2 vertices[b2_maxPolygonVertices];
    b2Vec2 normals[b2_maxPolygonVertices];
    int count = 0;
};

PlacedPolygon Place(const b2PolygonShape& polygon, const b2Transform& xf) {
    PlacedPolygon placed;
    placed.count = polygon.m_count;
    for (int i = 0; i < placed.count; ++i) {
        placed.vertices[i] = b2Mul(xf, polygon.m_vertices[i]);
        placed.normals[i] = b2Mul(xf.q, polygon.m_normals[i]);
    }
    return placed;
}

// Where the polygon's outline is nearest the centre, as b2CollidePolygonAndCircle finds it: the
// face it is least inside, or one of that face's corners. Empty when it lies beyond reach.
std::optional<b2Vec2> NormalWithinReach(const PlacedPolygon& p, b2Vec2 centre, float reach) {
    int face = 0;
    float separation = -b2_maxFloat;
    for (int i = 0; i < p.count; ++i) {
        const float s = b2Dot(p.normals[i], centre - p.vertices[i]);
        if (s > separation) separation = s, face = i;
    }
    if (separation >= reach) return std::nullopt;
    if (separation <= 0) return p.normals[face];
    const b2Vec2 v1 = p.vertices[face], v2 = p.vertices[(face + 1) % p.count];
    const auto fromCorner = [&](b2Vec2 corner) -> std::optional<b2Vec2> {
        if (b2DistanceSquared(centre, corner) >= reach * reach) return std::nullopt;
        return Unit(centre - corner, p.normals[face]);
    };
    if (b2Dot(centre - v1, v2 - v1) <= 0) return fromCorner(v1);
    if (b2Dot(centre - v2, v1 - v2) <= 0) return fromCorner(v2);
    return p.normals[face];
}

std::optional<CircleMeeting> SweepCirclePolygon(b2Vec2 centre, float radius, b2Vec2 path,
                                                const b2PolygonShape& polygon,
                                                const b2Transform& xf) {
    const PlacedPolygon p = Place(polygon, xf);
    if (const auto normal = NormalWithinReach(p, centre, radius))
        return MeetingInside(path, *normal);
    // The polygon widened by the radius: its faces pushed out, its corners rounded. The centre
    // starts outside it, so the first of these it reaches is the meeting.
    std::optional<CircleMeeting> first;
    const auto consider = [&](float t, b2Vec2 normal) {
        if (!first || t < first->fraction) first = CircleMeeting{t, normal};
    };
    for (int i = 0; i < p.count; ++i) {
        const b2Vec2 n = p.normals[i], v = p.vertices[i];
        const float closing = -b2Dot(path, n);
        const float gap = b2Dot(centre - v, n) - radius;
        if (closing > 0 && gap >= 0 && gap <= closing) {
            const float t = gap / closing;
            const b2Vec2 edge = p.vertices[(i + 1) % p.count] - v;
            const float along = b2Dot(centre + t * path - radius * n - v, edge);
            if (along >= 0 && along <= b2Dot(edge, edge)) consider(t, n);
        }
        if (const auto t = ReachPoint(centre, path, v, radius))
            consider(*t, Unit(centre + *t * path - v, n));
    }
    return first;
}

}  // namespace

std::optional<CircleMeeting> SweepCircle(b2Vec2 centre, float radius, b2Vec2 path,
                                         const b2Shape& shape, const b2Transform& xf) {
    if (shape.GetType() == b2Shape::e_circle)
        return SweepCircleCircle(centre, radius, path, static_cast<const b2CircleShape&>(shape),
                                 xf);
    return SweepCirclePolygon(centre, radius, path, static_cast<const b2PolygonShape&>(shape), xf);
}

}  // namespace deflect
