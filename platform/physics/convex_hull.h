#pragma once
// The convex hull of a handful of points, with near-duplicates welded first, so a polygon can
// be handed to Box2D only when it really has an area.

#include <box2d/box2d.h>

namespace deflect {

struct Hull {
    b2Vec2 points[b2_maxPolygonVertices];
    int count = 0;  // 0 when the points span no area or exceed Box2D's vertex limit
};

Hull ComputeConvexHull(const b2Vec2* points, int count);

}  // namespace deflect
