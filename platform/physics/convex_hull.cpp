#include "platform/physics/convex_hull.h"

#include <algorithm>
#include <array>
#include <utility>

namespace deflect {
namespace {

// Wider than Box2D's own weld distance (half a linear slop), so Box2D never drops a point we
// kept and never sees fewer than three.
constexpr float kWeldDistance = b2_linearSlop;
// Twice the area Box2D's centroid computation insists on.
constexpr float kMinArea = 2.0f * b2_epsilon;

float Cross(b2Vec2 o, b2Vec2 a, b2Vec2 b) {
    return b2Cross(a - o, b - o);
}

int Weld(const b2Vec2* points, int count, b2Vec2* unique) {
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        const bool near = std::any_of(unique, unique + kept, [&](b2Vec2 p) {
            return b2DistanceSquared(p, points[i]) < kWeldDistance * kWeldDistance;
        });
        if (!near) unique[kept++] = points[i];
    }
    return kept;
}

bool Before(b2Vec2 a, b2Vec2 b) {
    return a.x < b.x || (a.x == b.x && a.y < b.y);
}

void SortByX(b2Vec2* p, int n) {
    for (int i = 1; i < n; ++i) {
        for (int j = i; j > 0 && Before(p[j], p[j - 1]); --j) std::swap(p[j], p[j - 1]);
    }
}

// Andrew's monotone chain; collinear points are dropped.
int MonotoneChain(b2Vec2* p, int n, b2Vec2* hull) {
    SortByX(p, n);
    int k = 0;
    for (int i = 0; i < n; ++i) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
        hull[k++] = p[i];
    }
    for (int i = n - 2, lower = k + 1; i >= 0; --i) {
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
        hull[k++] = p[i];
    }
    return k - 1;  // the last point repeats the first
}

float Area(const b2Vec2* p, int n) {
    float twice = 0;
    for (int i = 0; i < n; ++i) twice += b2Cross(p[i], p[(i + 1) % n]);
    return 0.5f * twice;
}

}  // namespace

Hull ComputeConvexHull(const b2Vec2* points, int count) {
    Hull result;
    if (count > b2_maxPolygonVertices) return result;
    std::array<b2Vec2, b2_maxPolygonVertices> unique;
    const int n = Weld(points, count, unique.data());
    if (n < 3) return result;
    std::array<b2Vec2, 2 * b2_maxPolygonVertices> hull;
    const int m = MonotoneChain(unique.data(), n, hull.data());
    if (m < 3 || Area(hull.data(), m) < kMinArea) return result;
    std::copy(hull.begin(), hull.begin() + m, result.points);
    result.count = m;
    return result;
}

}  // namespace deflect
