/*
 * Picks a Box2D test by the two shape types and reduces its result to yes or no. A pair with a
 * circle widens one circle by the slack and looks for manifold points; two polygons go to
 * PolygonsWithin. Whatever is not a circle is cast to a polygon, so callers must pass circles and
 * polygons only.
 */
#include "platform/physics/shape_overlap.h"

#include <box2d/b2_distance.h>

namespace deflect {
namespace {

bool IsCircle(const b2Shape& s) {
    return s.GetType() == b2Shape::e_circle;
}

// A manifold test reports touching up to the circle's edge, so a wider circle gives the slack.
b2CircleShape Widened(const b2Shape& circle, float slack) {
    b2CircleShape wider = static_cast<const b2CircleShape&>(circle);
    wider.m_radius += slack;
    return wider;
}

bool PolygonsWithin(const b2Shape& a, const b2Transform& xa, const b2Shape& b,
                    const b2Transform& xb, float slack) {
    if (slack <= 0) return b2TestOverlap(&a, 0, &b, 0, xa, xb);
    b2DistanceInput input;
    input.proxyA.Set(&a, 0);
    input.proxyB.Set(&b, 0);
    input.transformA = xa;
    input.transformB = xb;
    // Takes each polygon's skin radius off the distance, so the slack is measured from skin to
    // skin.
    input.useRadii = true;
    b2SimplexCache cache;
    // b2Distance reads the count first; zero makes it start afresh instead of from an unset
    // simplex.
    cache.count = 0;
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    return output.distance <= slack;
}

}  // namespace

bool ShapesTouch(const b2Shape& a, const b2Transform& xa, const b2Shape& b, const b2Transform& xb,
                 float slack) {
    b2Manifold manifold;
    if (IsCircle(a) && IsCircle(b)) {
        const b2CircleShape wider = Widened(a, slack);
        b2CollideCircles(&manifold, &wider, xa, &static_cast<const b2CircleShape&>(b), xb);
    } else if (IsCircle(b)) {
        const b2CircleShape wider = Widened(b, slack);
        b2CollidePolygonAndCircle(&manifold, &static_cast<const b2PolygonShape&>(a), xa, &wider,
                                  xb);
    } else if (IsCircle(a)) {
        const b2CircleShape wider = Widened(a, slack);
        // Box2D wants the polygon first, so shapes and transforms trade places together.
        b2CollidePolygonAndCircle(&manifold, &static_cast<const b2PolygonShape&>(b), xb, &wider,
                                  xa);
    } else {
        return PolygonsWithin(a, xa, b, xb, slack);
    }
    return manifold.pointCount > 0;
}

}  // namespace deflect
